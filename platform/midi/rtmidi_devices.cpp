// The devices behind MMSYSTEM on this platform: every port RtMidi finds through the ALSA
// sequencer and through JACK, and a virtual port of our own for the MIDI Mapper. A library of its
// own, loaded when a program first asks for a device (midi/rtmidi_loader.cpp).
#include "bounded_open.h"
#include "midi/alsa_subscribers.h"
#include "midi/jack_clients.h"
#include "midi/jack_port.h"
#include "midi/port_names.h"
#include "midi/ports.h"
#include "midi/sysex_pause.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace win::detail::midi {
namespace {

constexpr const char* kMapperName = "MIDI Mapper";
// The longest event sent to a JACK port in one piece: well inside the MIDI buffer of one cycle
// at any period a server is likely to run with.
constexpr std::size_t kJackPieceBytes = 1024;

// --- keeping the transports quiet -------------------------------------------------------------
// A machine without a sequencer or a JACK server is normal, and a program must not litter the
// terminal because of it: RtMidi, libjack and libasound each have their own printer.

void discardJackText(const char*) {}
void discardAlsaText(const char*, int, const char*, int, const char*, ...) {}

void closeTransportsAtExit();

void quietTransports() {
    static std::once_flag once;
    std::call_once(once, [] {
        // RtMidi asks JACK not to start a server; this covers every other client in the
        // process, ours included.
        ::setenv("JACK_NO_START_SERVER", "1", 0);
        closeTransportsAtExit();
    });
    // Each time: a release of this library gave the printers back to libjack and libasound,
    // which stay loaded with the sound module, and a library loaded again may keep its statics.
    jack_set_error_function(discardJackText);
    jack_set_info_function(discardJackText);
    snd_lib_error_set_handler(discardAlsaText);
}

// RtMidi's constructors report a failing back-end on std::cerr before a callback can be set.
class CerrMuted {
  public:
    CerrMuted() : saved_(std::cerr.rdbuf(nullptr)) {}
    ~CerrMuted() { std::cerr.rdbuf(saved_); }
    CerrMuted(const CerrMuted&) = delete;
    CerrMuted& operator=(const CerrMuted&) = delete;

  private:
    std::streambuf* saved_;
};

// ALSA's sequencer is the kernel's device node (made at boot even while its module is not yet
// loaded): without it no sequencer client can start, and finding that out through libasound
// means reading its whole configuration first.
bool sequencerPresent() {
    return ::access("/dev/snd/seq", F_OK) == 0;
}

struct Transport {
    RtMidi::Api api;
    PortSystem system;
};

bool compiled(RtMidi::Api api) {
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

// Device ids count ALSA's ports first, then JACK's.
const std::vector<Transport>& transports() {
    static const std::vector<Transport> list = [] {
        std::vector<Transport> t;
        if (compiled(RtMidi::LINUX_ALSA)) t.push_back({RtMidi::LINUX_ALSA, PortSystem::Alsa});
        if (compiled(RtMidi::UNIX_JACK)) t.push_back({RtMidi::UNIX_JACK, PortSystem::Jack});
        return t;
    }();
    return list;
}

// One RtMidi client with its error flag. With a callback set RtMidi reports through it instead
// of throwing, so every call is followed by a look at the flag.
template <class Rt> class Client {
  public:
    Client() = default;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() { stop(); }

    // false when the back-end cannot start at all (no sequencer device, for instance).
    bool start(RtMidi::Api api) {
        if (api == RtMidi::LINUX_ALSA && !sequencerPresent()) return false;
        quietTransports();
        CerrMuted muted;
        try {
            rt_ = std::make_unique<Rt>(api, programName());
            rt_->setErrorCallback(&Client::note, this);
            return true;
        } catch (const RtMidiError&) {
            rt_.reset();
            return false;
        }
    }
    // Whether the back-end reaches its server: RtMidi's JACK client retries the connection on
    // each look-up and warns when there is nothing to connect to.
    bool connected() {
        failed_ = false;
        ports();
        return !failed_;
    }
    unsigned ports() {
        CerrMuted muted;
        return rt_->getPortCount();
    }
    std::string portName(unsigned index) {
        CerrMuted muted;
        return rt_->getPortName(index);
    }
    std::optional<unsigned> find(const std::string& rtmidiName) {
        const unsigned n = ports();
        for (unsigned i = 0; i < n; ++i)
            if (portName(i) == rtmidiName) return i;
        return std::nullopt;
    }
    // Runs one RtMidi call; false when it reported a problem.
    template <class F> bool call(F f) {
        failed_ = false;
        CerrMuted muted;
        try {
            f(*rt_);
        } catch (const RtMidiError&) {
            return false;
        }
        return !failed_;
    }
    void stop() {
        if (!rt_) return;
        CerrMuted muted;
        rt_.reset();
    }
    Rt& rt() { return *rt_; }

  private:
    static void note(RtMidiError::Type type, const std::string&, void* self) {
        if (type != RtMidiError::DEBUG_WARNING) static_cast<Client*>(self)->failed_ = true;
    }

    std::unique_ptr<Rt> rt_;
    bool failed_ = false;
};

// --- JACK's port list ----------------------------------------------------------------------
// Counting devices through a fresh RtMidi client costs an activated JACK client each time (about
// 90 ms here); a client of our own that is never activated lists the same ports. It is not kept
// past the open it was listed for (see jack_clients.h): every JACK client maps the server's
// shared memory, which a program that opened nothing should not carry.

// The MIDI ports that take data (sinks) or give it, named as RtMidi names them, but for the
// process's own; nullopt when no server answers.
std::optional<std::vector<std::string>> jackMidiPorts(bool sinks) {
    quietTransports();
    jack_client_t* client = listingClient();
    if (!client) return std::nullopt;
    std::vector<std::string> names;
    const char** found = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                        sinks ? JackPortIsInput : JackPortIsOutput);
    if (found) {
        for (const char** p = found; *p; ++p)
            if (!ownJackPort(client, *p)) names.emplace_back(*p);
        jack_free(found);
    }
    listingDone();
    return names;
}

// A JACK server stopped just after one of its clients vanished without saying goodbye hangs on
// its way down (seen with jackd 1.9.21), so a program that ends with devices still open closes
// its clients on the way out. The handle table may be gone by then and is left alone; the
// object is made on the first MIDI use, after the transports' libraries were set up, so it goes
// before them.
class TransportsAtExit {
  public:
    ~TransportsAtExit() {
        std::unique_lock lock(midiLock(), std::try_to_lock);
        if (!lock.owns_lock()) return; // another thread is inside a MIDI call; leave it be
        for (auto& [handle, port] : openPorts())
            port->releaseTransport();
        dropListingClient();
    }
};

void closeTransportsAtExit() {
    static TransportsAtExit atExit;
}

// --- open ports -------------------------------------------------------------------------------

// An output over the ALSA sequencer (through RtMidi) or over JACK (through a client of our own).
class RtOutPort final : public MidiPort {
  public:
    explicit RtOutPort(UINT deviceId) : MidiPort(deviceId, false), pause_(configuredSysexPause()) {}

    MMRESULT close() override {
        // A device that has gone takes nothing more: there is nothing left to wait for.
        if (jack && jack->gone()) {
            jack->close();
            return MMSYSERR_NOERROR;
        }
        // Whatever the cable still carries would be lost with the port.
        cable_.waitUntilFree();
        // JACK hands on what was sent in the next process cycle; a port taken away in the very
        // cycle that carries the last bytes can lose them on the way to the other client.
        if (jack && sentSinceOpen_) jack->waitHandedOn(std::chrono::milliseconds(200));
        client.stop();
        if (jack) jack->close();
        return MMSYSERR_NOERROR;
    }
    MMRESULT sendShort(const std::vector<BYTE>& bytes) override {
        if (MMRESULT r = stillThere()) return r;
        const CableTime start = cable_.waitForRoom(bytes.size());
        if (MMRESULT r = transmit(bytes)) return r;
        cable_.book(start, bytes.size());
        return MMSYSERR_NOERROR;
    }
    MMRESULT sendLong(const BYTE* data, std::size_t length, PreparedHeader& header) override {
        if (MMRESULT r = stillThere()) return r;
        CableTime start = cable_.waitUntilFree();
        bool pieced = false;
        std::size_t unbooked = 0; // handed over since start, not yet on the cable's books
        for (const std::vector<BYTE>& message : splitMessages(data, length)) {
            if (!jack || message.size() <= kJackPieceBytes) {
                if (MMRESULT r = transmit(message)) return r;
                unbooked += message.size();
                continue;
            }
            // One JACK event must fit into one cycle's buffer, and a device behind a cable takes
            // no more than the cable carries: a long message goes in pieces, each handed over
            // once the cable has carried what went before, so the device sees one message from
            // F0H to F7H arriving as fast as a cable brings it.
            pieced = true;
            for (std::size_t at = 0; at < message.size(); at += kJackPieceBytes) {
                if (unbooked > 0) {
                    cable_.book(start, unbooked);
                    unbooked = 0;
                    start = cable_.waitUntilFree();
                    if (MMRESULT r = stillThere()) return r;
                }
                const std::size_t n = std::min(kJackPieceBytes, message.size() - at);
                const auto piece = message.begin() + static_cast<std::ptrdiff_t>(at);
                if (MMRESULT r = transmit(std::vector<BYTE>(piece, piece + n))) return r;
                unbooked = n;
            }
        }
        header.doneAt = cable_.book(start, pieced ? unbooked : length, pause_);
        return MMSYSERR_NOERROR;
    }
    bool inFlight(const PreparedHeader& header) override {
        return header.sent && cable_.now() < header.doneAt;
    }
    MMRESULT unprepare(PreparedHeader& header) override {
        // Bytes paced into a device that has gone reach nobody; the wait ends at once.
        if (jack && jack->gone()) return MMSYSERR_NOERROR;
        return header.sent && cable_.stillBusy(header.doneAt) ? MIDIERR_STILLPLAYING
                                                              : MMSYSERR_NOERROR;
    }

    void releaseTransport() override {
        client.stop();
        if (jack) jack->close();
    }

    // The mapper's port: on JACK our own client knows its wires; RtMidi does not say where its
    // ALSA port went, so that is found by name and asked for readers.
    MMRESULT virtualPort(std::string& name, bool& connected) override {
        if (deviceId() != MIDI_MAPPER) return MMSYSERR_NOTSUPPORTED;
        const std::optional<bool> linked = jack ? jack->connected() : alsaHasReaders(alsaAddress);
        if (!linked) return MIDIERR_NODEVICE;
        name = jack ? jack->name() : virtualName;
        connected = *linked;
        return MMSYSERR_NOERROR;
    }

    MMRESULT awaitConnection(std::chrono::milliseconds limit, bool& connected) override {
        if (deviceId() != MIDI_MAPPER) return MMSYSERR_NOTSUPPORTED;
        if (!jack) return MidiPort::awaitConnection(limit, connected);
        const std::optional<bool> linked = jack->awaitConnected(limit);
        if (!linked) return MIDIERR_NODEVICE;
        connected = *linked;
        return MMSYSERR_NOERROR;
    }

    Client<RtMidiOut> client;       // the ALSA sequencer's ports
    std::unique_ptr<JackPort> jack; // JACK's ports and the mapper's port there
    std::string virtualName;        // the mapper's ALSA port as other programs see it
    AlsaAddress alsaAddress;

  private:
    MMRESULT stillThere() const {
        return jack && jack->gone() ? MIDIERR_NODEVICE : MMSYSERR_NOERROR;
    }
    MMRESULT transmit(const std::vector<BYTE>& message) {
        MMRESULT result = MMSYSERR_NOERROR;
        if (jack)
            result = jack->send(message.data(), message.size());
        else if (!client.call(
                     [&](RtMidiOut& rt) { rt.sendMessage(message.data(), message.size()); }))
            result = MMSYSERR_ERROR;
        sentSinceOpen_ = sentSinceOpen_ || result == MMSYSERR_NOERROR;
        return result;
    }

    bool sentSinceOpen_ = false;
    Cable cable_;
    CableDuration pause_;
};

class RtInPort final : public MidiPort {
  public:
    explicit RtInPort(UINT deviceId) : MidiPort(deviceId, true) {}
    // Runs on RtMidi's thread.
    static void received(double, std::vector<unsigned char>* message, void* self) {
        if (message && !message->empty())
            static_cast<RtInPort*>(self)->arrive(
                std::vector<BYTE>(message->begin(), message->end()));
    }
    MMRESULT close() override {
        releaseTransport();
        return MMSYSERR_NOERROR;
    }
    void releaseTransport() override {
        client.stop();
        if (jack) jack->close();
    }
    // Over ALSA RtMidi does not tell when the other side goes away.
    bool gone() const override { return jack && jack->gone(); }
    Client<RtMidiIn> client;
    std::unique_ptr<JackPort> jack;
};

// --- the device table -------------------------------------------------------------------------

// Whether the last listing reached a JACK server; the mapper's entry is offered by it.
std::optional<bool> jackAnswered;

struct Device {
    RtMidi::Api api;
    std::string rtmidiName; // to find the port again when it is opened
    std::string name;       // what szPname shows
    std::string label;      // the whole name
};

class RtMidiDevices final : public MidiDevices {
  public:
    UINT count(bool input) override {
        Table& t = table(input);
        // A list made ahead serves the count it was made for, not one much later.
        Table& early = prepared(input);
        if (early.enumerated && Clock::now() - early.madeAt < std::chrono::seconds(2))
            t.devices = std::move(early.devices);
        else
            t.devices = enumerate(input);
        early = Table{};
        t.enumerated = true;
        return static_cast<UINT>(std::min<std::size_t>(t.devices.size(), MIDI_MAPPER - 1));
    }

    MMRESULT describe(bool input, UINT deviceId, std::string& name) override {
        if (!input && deviceId == MIDI_MAPPER) {
            if (!mapperPossible()) return MMSYSERR_NODRIVER;
            name = kMapperName;
            return MMSYSERR_NOERROR;
        }
        const Device* device = lookUp(input, deviceId);
        if (!device) return MMSYSERR_BADDEVICEID;
        name = device->name;
        return MMSYSERR_NOERROR;
    }

    MMRESULT describeWhole(bool input, UINT deviceId, std::string& label) override {
        if (input || deviceId != MIDI_MAPPER) {
            const Device* device = lookUp(input, deviceId);
            if (!device) return MMSYSERR_BADDEVICEID;
            label = device->label;
            return MMSYSERR_NOERROR;
        }
        return describe(input, deviceId, label);
    }

    MMRESULT open(bool input, UINT deviceId, std::unique_ptr<MidiPort>& port) override {
        if (!input && deviceId == MIDI_MAPPER) return openMapper(port);
        const Device* device = lookUp(input, deviceId);
        if (!device) return MMSYSERR_BADDEVICEID;
        return input ? openInput(*device, deviceId, port) : openOutput(*device, deviceId, port);
    }

    // Nothing found, no client kept: the library can go until a device is asked for again.
    bool unused() override {
        return outputs_.devices.empty() && inputs_.devices.empty() &&
               preparedOutputs_.devices.empty() && preparedInputs_.devices.empty() &&
               !holdsListingClient() && !clientsAbandoned() && !win::jack::openEverStuck() &&
               !jackAnswered.value_or(false); // a thread may still be on its way out of it
    }

    void prepare(bool input) override {
        Table& early = prepared(input);
        early.devices = enumerate(input);
        early.enumerated = true;
        early.madeAt = Clock::now();
    }

  private:
    using Clock = std::chrono::steady_clock;
    struct Table {
        bool enumerated = false;
        std::vector<Device> devices;
        Clock::time_point madeAt;
    };

    Table& table(bool input) { return input ? inputs_ : outputs_; }
    Table& prepared(bool input) { return input ? preparedInputs_ : preparedOutputs_; }

    // The ids of the last enumeration; a program that opens before it ever counted gets one.
    const Device* lookUp(bool input, UINT deviceId) {
        Table& t = table(input);
        if (!t.enumerated) count(input);
        return deviceId < t.devices.size() ? &t.devices[deviceId] : nullptr;
    }

    // Output devices are the ports that take data, input devices those that give it.
    static std::vector<Device> enumerate(bool input) {
        std::vector<Device> devices;
        std::optional<std::vector<int>> ownAlsa; // asked for once ALSA listed anything
        for (const Transport& transport : transports()) {
            const std::optional<std::vector<std::string>> names =
                transport.system == PortSystem::Jack ? jackMidiPorts(!input)
                : input                              ? alsaPorts<RtMidiIn>(transport.api)
                                                     : alsaPorts<RtMidiOut>(transport.api);
            if (transport.system == PortSystem::Jack) jackAnswered = names.has_value();
            if (!names) continue;
            for (const std::string& raw : *names) {
                if (raw.empty()) continue;
                const std::string label = portLabel(transport.system, raw);
                if (transport.system != PortSystem::Jack) { // JACK's own are left out already
                    if (!ownAlsa) ownAlsa = alsaClientsOfProcess();
                    const std::optional<int> number = alsaClientNumber(raw);
                    if (number &&
                        std::find(ownAlsa->begin(), ownAlsa->end(), *number) != ownAlsa->end())
                        continue;
                }
                devices.push_back({transport.api, raw, deviceName(label), label});
            }
        }
        return devices;
    }

    template <class Rt> static std::optional<std::vector<std::string>> alsaPorts(RtMidi::Api api) {
        Client<Rt> client;
        if (!client.start(api) || !client.connected()) return std::nullopt;
        std::vector<std::string> names;
        const unsigned n = client.ports();
        for (unsigned i = 0; i < n; ++i)
            names.push_back(client.portName(i));
        return names;
    }

    static MMRESULT openOutput(const Device& device, UINT deviceId,
                               std::unique_ptr<MidiPort>& port) {
        auto out = std::make_unique<RtOutPort>(deviceId);
        if (device.api == RtMidi::UNIX_JACK) {
            out->jack = std::make_unique<JackPort>();
            if (MMRESULT r = out->jack->open("out", device.rtmidiName, true)) return r;
            port = std::move(out);
            return MMSYSERR_NOERROR;
        }
        if (!out->client.start(device.api) || !out->client.connected()) return MIDIERR_NODEVICE;
        const std::optional<unsigned> index = out->client.find(device.rtmidiName);
        if (!index) return MIDIERR_NODEVICE;
        if (!out->client.call([&](RtMidiOut& rt) { rt.openPort(*index, "out"); }) ||
            !out->client.rt().isPortOpen())
            return MMSYSERR_ALLOCATED;
        port = std::move(out);
        return MMSYSERR_NOERROR;
    }

    static MMRESULT openInput(const Device& device, UINT deviceId,
                              std::unique_ptr<MidiPort>& port) {
        auto in = std::make_unique<RtInPort>(deviceId);
        if (device.api == RtMidi::UNIX_JACK) {
            // Every message is kept until midiInGetMessage takes it, as over ALSA.
            RtInPort* self = in.get();
            in->jack = std::make_unique<JackPort>();
            if (MMRESULT r = in->jack->open(
                    "in", device.rtmidiName, false,
                    [self](std::vector<BYTE> m) { self->arrive(std::move(m)); },
                    [self](std::size_t size) { self->dropped(size); }))
                return r;
            port = std::move(in);
            return MMSYSERR_NOERROR;
        }
        if (!in->client.start(device.api) || !in->client.connected()) return MIDIERR_NODEVICE;
        const std::optional<unsigned> index = in->client.find(device.rtmidiName);
        if (!index) return MIDIERR_NODEVICE;
        // Every message is kept until midiInGetMessage takes it, clock and sensing included.
        RtInPort* self = in.get();
        if (!in->client.call([&](RtMidiIn& rt) {
                rt.ignoreTypes(false, false, false);
                rt.setCallback(&RtInPort::received, self);
                rt.openPort(*index, "in");
            }) ||
            !in->client.rt().isPortOpen())
            return MMSYSERR_ALLOCATED;
        port = std::move(in);
        return MMSYSERR_NOERROR;
    }

    // JACK first: where a JACK server runs, that is where the user's synthesizers are wired up.
    static std::vector<RtMidi::Api> mapperTransports() {
        std::vector<RtMidi::Api> apis;
        if (compiled(RtMidi::UNIX_JACK)) apis.push_back(RtMidi::UNIX_JACK);
        if (compiled(RtMidi::LINUX_ALSA)) apis.push_back(RtMidi::LINUX_ALSA);
        return apis;
    }

    static bool mapperPossible() {
        for (RtMidi::Api api : mapperTransports()) {
            if (api == RtMidi::UNIX_JACK) {
                if (!jackAnswered) jackAnswered = jackMidiPorts(true).has_value();
                if (*jackAnswered) return true;
                continue;
            }
            Client<RtMidiOut> client;
            if (client.start(api) && client.connected()) return true;
        }
        return false;
    }

    // RtMidi does not say where a virtual port went: it is the one of ours that is new.
    template <class T, class F>
    static std::optional<T> newOne(const std::vector<T>& before, F now) {
        for (const T& t : now())
            if (std::find(before.begin(), before.end(), t) == before.end()) return t;
        return std::nullopt;
    }

    static MMRESULT openMapper(std::unique_ptr<MidiPort>& port) {
        bool reachable = false;
        for (RtMidi::Api api : mapperTransports()) {
            auto out = std::make_unique<RtOutPort>(MIDI_MAPPER);
            if (api == RtMidi::UNIX_JACK) {
                out->jack = std::make_unique<JackPort>();
                const MMRESULT r = out->jack->open(programName(), "", true);
                if (r == MMSYSERR_NOERROR) {
                    port = std::move(out);
                    return MMSYSERR_NOERROR;
                }
                reachable = reachable || r != MIDIERR_NODEVICE;
                continue;
            }
            if (!out->client.start(api) || !out->client.connected()) continue;
            reachable = true;
            const auto before = alsaPortsNamed(programName(), programName());
            if (out->client.call([](RtMidiOut& rt) { rt.openVirtualPort(programName()); })) {
                out->alsaAddress = newOne(before, [] {
                                       return alsaPortsNamed(programName(), programName());
                                   }).value_or(AlsaAddress{});
                out->virtualName = programName() + ":" + programName();
                port = std::move(out);
                return MMSYSERR_NOERROR;
            }
        }
        return reachable ? MMSYSERR_ALLOCATED : MMSYSERR_NODRIVER;
    }

    Table outputs_;
    Table inputs_;
    Table preparedOutputs_;
    Table preparedInputs_;
};

} // namespace

} // namespace win::detail::midi

// The library's entry points, found by name when it is loaded.
extern "C" __attribute__((visibility("default"))) win::detail::midi::MidiDevices*
winplatformRtmidiDevices() {
    return new win::detail::midi::RtMidiDevices;
}

// Before the library is closed: what it made for the process, and ALSA's configuration, which
// libasound keeps for the process otherwise.
extern "C" __attribute__((visibility("default"))) void
winplatformRtmidiRelease(win::detail::midi::MidiDevices* devices) {
    delete devices;
    win::detail::midi::dropListingClient();
    win::detail::midi::freeJackClients();
    // libasound and libjack stay loaded where another library of the process links them (the
    // sound module's): their printers must not point into this library once it is gone.
    snd_lib_error_set_handler(nullptr);
    jack_set_error_function(nullptr);
    jack_set_info_function(nullptr);
    snd_config_update_free_global();
}
