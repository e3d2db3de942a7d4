#include "jack_capture.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <thread>

namespace orvtest {

JackCapture::JackCapture(const std::string& client, const std::string& port) {
    client_ = jack_client_open(
        client.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), nullptr);
    if (!client_) return;
    port_ = jack_port_register(client_, port.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_on_shutdown(client_, &JackCapture::onShutdown, this);
    if (!port_ || jack_set_process_callback(client_, &JackCapture::process, this) != 0 ||
        jack_activate(client_) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
        port_ = nullptr;
    }
}

JackCapture::~JackCapture() {
    // libjack crashes deactivating or closing a client whose server is gone: it is left.
    if (client_ && !serverGone_) {
        jack_deactivate(client_);
        jack_client_close(client_);
    }
}

void JackCapture::onShutdown(void* self) {
    static_cast<JackCapture*>(self)->serverGone_ = true;
}

std::string JackCapture::portName() const {
    return port_ ? jack_port_name(port_) : "";
}

// JACK's process thread. The lock is only ever held briefly by the test thread, and a test
// client need not be strictly real-time safe.
int JackCapture::process(std::uint32_t frames, void* arg) {
    auto* self = static_cast<JackCapture*>(arg);
    void* buffer = jack_port_get_buffer(self->port_, frames);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    if (count == 0) return 0;
    std::lock_guard lock(self->mutex_);
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) == 0)
            self->events_.emplace_back(event.buffer, event.buffer + event.size);
    }
    return 0;
}

std::vector<std::vector<std::uint8_t>> JackCapture::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::uint8_t> JackCapture::bytes() const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> all;
    for (const auto& e : events_)
        all.insert(all.end(), e.begin(), e.end());
    return all;
}

bool JackCapture::waitForBytes(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (bytes().size() >= count) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void JackCapture::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

std::vector<std::string> JackCapture::ports(bool midiOnly, bool outputsOnly) const {
    std::vector<std::string> names;
    if (!client_) return names;
    const char** found =
        jack_get_ports(client_, nullptr, midiOnly ? JACK_DEFAULT_MIDI_TYPE : nullptr,
                       outputsOnly ? JackPortIsOutput : 0);
    if (!found) return names;
    for (const char** p = found; *p; ++p)
        names.emplace_back(*p);
    jack_free(found);
    return names;
}

bool JackCapture::connectFrom(const std::string& source) {
    return client_ && jack_connect(client_, source.c_str(), jack_port_name(port_)) == 0;
}

bool JackCapture::disconnectFrom(const std::string& source) {
    return client_ && jack_disconnect(client_, source.c_str(), jack_port_name(port_)) == 0;
}

std::vector<std::string> JackCapture::connections(const std::string& port) const {
    std::vector<std::string> names;
    jack_port_t* p = client_ ? jack_port_by_name(client_, port.c_str()) : nullptr;
    if (!p) return names;
    const char** found = jack_port_get_all_connections(client_, p);
    if (!found) return names;
    for (const char** c = found; *c; ++c)
        names.emplace_back(*c);
    jack_free(found);
    return names;
}

bool JackCapture::hasClient(const std::string& name) const {
    if (!client_) return false;
    char* uuid = jack_get_uuid_for_client_name(client_, name.c_str());
    if (!uuid) return false;
    jack_free(uuid);
    return true;
}

JackSource::JackSource(const std::string& client, const std::string& port) {
    client_ = jack_client_open(
        client.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), nullptr);
    if (!client_) return;
    port_ = jack_port_register(client_, port.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!port_ || jack_set_process_callback(client_, &JackSource::process, this) != 0 ||
        jack_activate(client_) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
        port_ = nullptr;
    }
}

JackSource::~JackSource() {
    if (client_) {
        jack_deactivate(client_);
        jack_client_close(client_);
    }
}

std::string JackSource::portName() const {
    return port_ ? jack_port_name(port_) : "";
}

void JackSource::send(const std::vector<std::uint8_t>& message) {
    std::lock_guard lock(mutex_);
    pending_.push_back(message);
}

bool JackSource::waitUntilSent(std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return true;
        }
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// An output port's buffer must be emptied every cycle, or stale events go out.
int JackSource::process(std::uint32_t frames, void* arg) {
    auto* self = static_cast<JackSource*>(arg);
    void* buffer = jack_port_get_buffer(self->port_, frames);
    jack_midi_clear_buffer(buffer);
    std::unique_lock lock(self->mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return 0;
    std::size_t sent = 0;
    for (const auto& message : self->pending_) {
        if (jack_midi_event_write(buffer, 0, message.data(), message.size()) != 0) break;
        ++sent;
    }
    self->pending_.erase(self->pending_.begin(),
                         self->pending_.begin() + static_cast<std::ptrdiff_t>(sent));
    return 0;
}

} // namespace orvtest
