// The test back-end: a device table a test writes, answers it chooses, and a record of every
// call. No transport and no waiting, so tests of the programs run at full speed.
//
// Its answers, beyond what FakeMidiSetup spells out:
//  - capsFail makes GetDevCaps answer MMSYSERR_NODRIVER; an unavailable mapper answers
//    MMSYSERR_NODRIVER to GetDevCaps and Open.
//  - a close error leaves the handle open, as a failed close does on a real driver.
//  - stillPlayingAnswers counts for a header that went out through LongMsg; a header that was
//    only prepared gets unprepareFinalAnswer at once.
//  - every MIDI call is recorded, except midi*GetErrorText, which touches no device.
#include "midi/port_names.h"
#include "midi/ports.h"

#include "core/handles.h"
#include "win/testing.h"

#include <algorithm>

namespace win::detail::midi {

// Its device table, and the record of every call while it lives.
class FakeBackend final : public RecordingDevices {
  public:
    explicit FakeBackend(testing::FakeMidiSetup s) : setup(std::move(s)) {}
    UINT count(bool input) override;
    MMRESULT describe(bool input, UINT deviceId, std::string& name) override;
    MMRESULT describeWhole(bool input, UINT deviceId, std::string& label) override;
    MMRESULT open(bool input, UINT deviceId, std::unique_ptr<MidiPort>& port) override;
    void record(RecordedCall call) override {
        calls.push_back({call.call, call.device, call.input, std::move(call.bytes), call.result});
    }

    testing::FakeMidiSetup setup;
    std::vector<testing::MidiCall> calls;
};

namespace {

class FakePort final : public MidiPort {
  public:
    FakePort(FakeBackend& owner, UINT deviceId, bool input)
        : MidiPort(deviceId, input), owner_(owner) {}

    RecordingDevices* fake() override { return &owner_; }

    MMRESULT close() override {
        const testing::FakeMidiDevice* d = device();
        return d ? d->closeError : MMSYSERR_NOERROR;
    }
    MMRESULT checkGetId() override { return owner_.setup.getIdError; }
    MMRESULT sendShort(const std::vector<BYTE>&) override { return owner_.setup.shortMsgError; }
    MMRESULT prepare() override { return owner_.setup.prepareError; }
    MMRESULT sendLong(const BYTE* data, std::size_t n, PreparedHeader& header) override {
        if (owner_.setup.longMsgError != MMSYSERR_NOERROR) return owner_.setup.longMsgError;
        header.stillPlayingLeft = std::max(0, owner_.setup.stillPlayingAnswers);
        if (owner_.setup.replies) {
            for (std::vector<BYTE>& reply : owner_.setup.replies(std::vector<BYTE>(data, data + n)))
                for (auto& [handle, port] : openPorts())
                    if (port->fake() == &owner_ && port->input()) port->arrive(reply);
        }
        return MMSYSERR_NOERROR;
    }
    bool inFlight(const PreparedHeader& header) override {
        return header.sent && header.stillPlayingLeft > 0;
    }
    MMRESULT unprepare(PreparedHeader& header) override {
        if (inFlight(header)) {
            --header.stillPlayingLeft;
            return MIDIERR_STILLPLAYING;
        }
        return owner_.setup.unprepareFinalAnswer;
    }

    MMRESULT virtualPort(std::string& name, bool& connected) override {
        if (deviceId() != MIDI_MAPPER) return MMSYSERR_NOTSUPPORTED;
        name = "fake:MIDI Mapper";
        connected = owner_.setup.mapperConnected;
        return MMSYSERR_NOERROR;
    }

  private:
    // The test may have shortened the table since the open.
    const testing::FakeMidiDevice* device() const {
        const auto& list = input() ? owner_.setup.inputs : owner_.setup.outputs;
        return deviceId() < list.size() ? &list[deviceId()] : nullptr;
    }

    FakeBackend& owner_;
};

struct Registration {
    const testing::FakeMidi* owner;
    std::unique_ptr<FakeBackend> backend;
};

// The newest FakeMidi is the one in use; an older one takes over again when it goes.
std::vector<Registration>& registrations() {
    static std::vector<Registration> list;
    return list;
}

FakeBackend& backendOf(const testing::FakeMidi* owner) {
    for (Registration& r : registrations())
        if (r.owner == owner) return *r.backend;
    std::abort(); // only a FakeMidi's own members get here
}

} // namespace

UINT FakeBackend::count(bool input) {
    return static_cast<UINT>(input ? setup.inputs.size() : setup.outputs.size());
}

MMRESULT FakeBackend::describe(bool input, UINT deviceId, std::string& name) {
    if (!input && deviceId == MIDI_MAPPER) {
        if (!setup.mapperAvailable) return MMSYSERR_NODRIVER;
        name = "MIDI Mapper";
        return MMSYSERR_NOERROR;
    }
    const auto& list = input ? setup.inputs : setup.outputs;
    if (deviceId >= list.size()) return MMSYSERR_BADDEVICEID;
    if (list[deviceId].capsFail) return MMSYSERR_NODRIVER;
    name = deviceName(list[deviceId].name);
    return MMSYSERR_NOERROR;
}

MMRESULT FakeBackend::describeWhole(bool input, UINT deviceId, std::string& label) {
    if (MMRESULT r = describe(input, deviceId, label)) return r;
    if (input || deviceId != MIDI_MAPPER)
        label = (input ? setup.inputs : setup.outputs)[deviceId].name;
    return MMSYSERR_NOERROR;
}

MMRESULT FakeBackend::open(bool input, UINT deviceId, std::unique_ptr<MidiPort>& port) {
    if (!input && deviceId == MIDI_MAPPER) {
        if (!setup.mapperAvailable) return MMSYSERR_NODRIVER;
        if (setup.mapperOpenError != MMSYSERR_NOERROR) return setup.mapperOpenError;
    } else {
        const auto& list = input ? setup.inputs : setup.outputs;
        if (deviceId >= list.size()) return MMSYSERR_BADDEVICEID;
        if (list[deviceId].openError != MMSYSERR_NOERROR) return list[deviceId].openError;
    }
    port = std::make_unique<FakePort>(*this, deviceId, input);
    return MMSYSERR_NOERROR;
}

RecordingDevices* liveFake() {
    auto& list = registrations();
    return list.empty() ? nullptr : list.back().backend.get();
}

} // namespace win::detail::midi

namespace win::testing {

using detail::midi::backendOf;
using detail::midi::midiLock;
using detail::midi::openPorts;
using detail::midi::registrations;

FakeMidi::FakeMidi(FakeMidiSetup setup) {
    std::lock_guard lock(midiLock());
    registrations().push_back(
        {this, std::make_unique<detail::midi::FakeBackend>(std::move(setup))});
}

FakeMidi::~FakeMidi() {
    std::lock_guard lock(midiLock());
    detail::midi::FakeBackend* backend = &backendOf(this);
    // Handles left open die with the fake, so a later test cannot reach a stale device.
    auto& ports = openPorts();
    for (auto it = ports.begin(); it != ports.end();) {
        if (it->second->fake() == backend) {
            detail::freeHandle(it->first);
            it = ports.erase(it);
        } else {
            ++it;
        }
    }
    auto& list = registrations();
    list.erase(
        std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.owner == this; }));
}

FakeMidiSetup& FakeMidi::setup() {
    return backendOf(this).setup;
}

const std::vector<MidiCall>& FakeMidi::calls() const {
    return backendOf(this).calls;
}

std::vector<BYTE> FakeMidi::sentBytes() const {
    std::vector<BYTE> bytes;
    for (const MidiCall& c : backendOf(this).calls)
        if ((c.call == "short" || c.call == "long") && c.result == MMSYSERR_NOERROR)
            bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
    return bytes;
}

int FakeMidi::openHandles() const {
    std::lock_guard lock(midiLock());
    const auto* backend = &backendOf(this);
    return static_cast<int>(std::count_if(openPorts().begin(), openPorts().end(),
                                          [&](auto& p) { return p.second->fake() == backend; }));
}

int FakeMidi::preparedHeaders() const {
    std::lock_guard lock(midiLock());
    const auto* backend = &backendOf(this);
    int n = 0;
    for (auto& [handle, port] : openPorts())
        if (port->fake() == backend) n += static_cast<int>(port->headers.size());
    return n;
}

void FakeMidi::clear() {
    backendOf(this).calls.clear();
}

void FakeMidi::arrive(UINT deviceId, const std::vector<BYTE>& message) {
    std::lock_guard lock(midiLock());
    const auto* backend = &backendOf(this);
    for (auto& [handle, port] : openPorts())
        if (port->fake() == backend && port->input() && port->deviceId() == deviceId)
            port->arrive(message);
}

} // namespace win::testing
