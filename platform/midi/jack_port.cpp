// The JACK port of our own client, connected to the chosen port of another client.
#include "midi/jack_port.h"

#include "bounded_open.h"
#include "midi/jack_clients.h"
#include "midi/port_names.h"
#include "server_memory.h"

#include <jack/midiport.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace win::detail::midi {
namespace {

// Room for several seconds of cable time; the cable clock keeps the queue nearly empty.
constexpr std::size_t kQueueBytes = 16384;
// Room for what a fast sender hands over before the reader runs again; the reader is woken
// every cycle in which something arrived.
constexpr std::size_t kInputBytes = 1 << 18;
using EventLength = std::uint32_t;

} // namespace

MMRESULT JackPort::open(const std::string& port, const std::string& peer, bool output,
                        InputAssembly::Deliver deliver, InputAssembly::Dropped dropped) {
    close();
    serverLost_ = false;
    peerLost_ = false;
    // The client a listing just used, when there is one: one client less to open and close.
    client_ = takeListingClient();
    if (!client_) {
        const win::jack::NoServerMemoryLock unlocked; // given back after the look-up below
        win::jack::openClient(programName(), &client_);
    }
    if (!client_) return MIDIERR_NODEVICE;
    clientInUse(client_);
    if (!peer.empty()) {
        peer_ = jack_port_by_name(client_, peer.c_str());
        if (!peer_) {
            close();
            return MIDIERR_NODEVICE;
        }
    }
    // The look-up read through the server's port memory (and the open locked it, where it
    // may): let go of it before the process thread starts, which then maps only what it uses.
    win::jack::releaseServerMemory();
    const bool reading = !output && deliver;
    if (output && !cycledMade_) cycledMade_ = sem_init(&cycled_, 0, 0) == 0;
    cycles_ = 0;
    lastCarried_ = 0;
    queue_ = std::make_unique<win::jack::ByteRing>(reading ? kInputBytes : kQueueBytes);
    if (reading) {
        semaphoreMade_ = sem_init(&arrived_, 0, 0) == 0;
        if (semaphoreMade_) {
            stopReading_ = false;
            reader_ =
                std::thread(&JackPort::readInput, this, std::move(deliver), std::move(dropped));
        }
    }
    port_ = jack_port_register(client_, port.c_str(), JACK_DEFAULT_MIDI_TYPE,
                               output ? JackPortIsOutput : JackPortIsInput, 0);
    // The callbacks must be in place before the client runs.
    jack_on_shutdown(client_, &JackPort::onShutdown, this);
    if (!port_ || (reading && !semaphoreMade_) ||
        (output && jack_set_process_callback(client_, &JackPort::process, this) != 0) ||
        (reading && jack_set_process_callback(client_, &JackPort::processInput, this) != 0) ||
        jack_set_port_connect_callback(client_, &JackPort::onConnect, this) != 0 ||
        jack_activate(client_) != 0) {
        close();
        return MMSYSERR_ALLOCATED;
    }
    if (peer_) {
        const char* ours = jack_port_name(port_);
        const int wired = output ? jack_connect(client_, ours, peer.c_str())
                                 : jack_connect(client_, peer.c_str(), ours);
        if (wired != 0 && wired != EEXIST) {
            close();
            return MMSYSERR_ALLOCATED;
        }
    }
    return MMSYSERR_NOERROR;
}

MMRESULT JackPort::send(const BYTE* data, std::size_t length) {
    if (!client_ || !queue_ || length == 0) return MMSYSERR_ERROR;
    if (length + sizeof(EventLength) > kQueueBytes) return MMSYSERR_INVALPARAM;
    // The process thread makes room every cycle; only a server that stopped cycling keeps it full.
    const EventLength n = static_cast<EventLength>(length);
    for (;;) {
        if (gone()) return MIDIERR_NODEVICE;
        if (queue_->write(&n, sizeof n, data, length)) return MMSYSERR_NOERROR;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::optional<bool> JackPort::connected() const {
    if (!client_ || !port_ || serverLost_) return std::nullopt;
    return jack_port_connected(port_) > 0;
}

std::optional<bool> JackPort::awaitConnected(std::chrono::milliseconds limit) {
    std::unique_lock wait(wiresLock_);
    wiresChanged_.wait_for(wait, limit, [&] {
        return !client_ || !port_ || serverLost_ || jack_port_connected(port_) > 0;
    });
    wait.unlock();
    return connected();
}

std::string JackPort::name() const {
    if (!port_) return {};
    return jack_port_name(port_);
}

std::chrono::microseconds JackPort::cycle() const {
    if (!client_ || serverLost_) return std::chrono::microseconds::zero();
    const jack_nframes_t rate = jack_get_sample_rate(client_);
    if (rate == 0) return std::chrono::microseconds::zero();
    return std::chrono::microseconds(1'000'000LL * jack_get_buffer_size(client_) / rate);
}

void JackPort::close() {
    // Closing deactivates first, so no callback runs on the queue while it is freed.
    if (client_) {
        clientFreed(client_);
        if (serverLost_)
            abandonClient(client_);
        else
            jack_client_close(client_);
    }
    client_ = nullptr;
    port_ = nullptr;
    peer_ = nullptr;
    stopReader();
    queue_.reset();
    if (cycledMade_) sem_destroy(&cycled_);
    cycledMade_ = false;
}

void JackPort::waitHandedOn(std::chrono::milliseconds limit) {
    if (!client_ || !queue_ || !cycledMade_) return;
    const auto until = std::chrono::system_clock::now() + limit;
    const auto deadline = std::chrono::time_point_cast<std::chrono::nanoseconds>(until);
    timespec at{};
    at.tv_sec = static_cast<time_t>(deadline.time_since_epoch().count() / 1'000'000'000);
    at.tv_nsec = static_cast<long>(deadline.time_since_epoch().count() % 1'000'000'000);
    // Carried in cycle n, the bytes have reached the other client once cycle n + 1 has begun.
    while (!gone() && (queue_->readable() > 0 || cycles_ <= lastCarried_)) {
        if (sem_timedwait(&cycled_, &at) != 0 && errno == ETIMEDOUT) return;
    }
}

// JACK's process thread: every queued event goes out at the start of this cycle, in order.
int JackPort::process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackPort*>(arg);
    void* buffer = jack_port_get_buffer(self->port_, frames);
    jack_midi_clear_buffer(buffer);
    win::jack::ByteRing& queue = *self->queue_;
    EventLength n = 0;
    // Records are written whole: a length that is there has its bytes there too.
    while (queue.readable() >= sizeof n) {
        queue.peek(0, &n, sizeof n);
        jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, n);
        if (!event) break; // the cycle's buffer is full: the rest goes out in the next one
        queue.peek(sizeof n, event, n);
        queue.skip(sizeof n + n);
        self->lastCarried_ = self->cycles_ + 1;
    }
    ++self->cycles_;
    if (self->cycledMade_) sem_post(&self->cycled_);
    return 0;
}

// JACK's process thread on an input: the cycle's events are copied out as they came, with no
// lock and no allocation; an event the reader has no room left for is lost.
int JackPort::processInput(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackPort*>(arg);
    void* buffer = jack_port_get_buffer(self->port_, frames);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    bool any = false;
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
        const EventLength n = static_cast<EventLength>(event.size);
        if (self->queue_->write(&n, sizeof n, event.buffer, n)) any = true;
    }
    if (any) sem_post(&self->arrived_);
    return 0;
}

// The input's reader thread: joins the events into whole messages and hands them on.
void JackPort::readInput(InputAssembly::Deliver deliver, InputAssembly::Dropped dropped) {
    InputAssembly assembly(std::move(deliver), std::move(dropped));
    std::vector<BYTE> event;
    while (!stopReading_) {
        sem_wait(&arrived_);
        EventLength n = 0;
        while (queue_->readable() >= sizeof n) {
            queue_->peek(0, &n, sizeof n);
            event.resize(n);
            queue_->peek(sizeof n, event.data(), n);
            queue_->skip(sizeof n + n);
            assembly.take(event.data(), event.size());
        }
    }
}

void JackPort::stopReader() {
    if (reader_.joinable()) {
        stopReading_ = true;
        sem_post(&arrived_);
        reader_.join();
    }
    if (semaphoreMade_) sem_destroy(&arrived_);
    semaphoreMade_ = false;
}

void JackPort::onShutdown(void* arg) {
    auto* self = static_cast<JackPort*>(arg);
    self->serverLost_ = true;
    clientFreed(self->client_); // no listing may go through it any more
    std::lock_guard guard(self->wiresLock_);
    self->wiresChanged_.notify_all();
}

// JACK's notification thread. The port of the peer's client goes away with its wires, so the
// wire is what is watched.
void JackPort::onConnect(jack_port_id_t a, jack_port_id_t b, int connected, void* arg) {
    auto* self = static_cast<JackPort*>(arg);
    {
        std::lock_guard guard(self->wiresLock_);
        self->wiresChanged_.notify_all();
    }
    if (connected || !self->peer_) return;
    const jack_port_t* first = jack_port_by_id(self->client_, a);
    const jack_port_t* second = jack_port_by_id(self->client_, b);
    if ((first == self->port_ && second == self->peer_) ||
        (first == self->peer_ && second == self->port_))
        self->peerLost_ = true;
}

} // namespace win::detail::midi
