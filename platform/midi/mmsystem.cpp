// The MMSYSTEM MIDI functions: handles, header bookkeeping and the rules every device obeys,
// whichever table (RtMidi's ports or the test back-end) is behind them.
#include "win/mmsystem.h"

#include "core/handles.h"
#include "midi/look_ahead.h"
#include "midi/ports.h"
#include "midi/sysex_pause.h"
#include "midi/system_devices.h"

#include <algorithm>
#include <cstring>

namespace win {
namespace {

using detail::HandleKind;
using detail::midi::activeDevices;
using detail::midi::activeFake;
using detail::midi::midiLock;
using detail::midi::MidiPort;
using detail::midi::openPorts;
using detail::midi::PreparedHeader;
using detail::midi::RecordingDevices;

// The caps the programs read besides the name.
constexpr UINT kTechnologyPort = 1;   // an external MIDI port
constexpr UINT kTechnologyMapper = 5; // the MIDI Mapper
constexpr UINT kDriverVersion = 0x0100;
constexpr UINT kAllChannels = 0xFFFF;

// One call as the test back-end records it; nothing is kept while no FakeMidi lives.
class Call {
  public:
    Call(const char* name, bool input, UINT device = 0) {
        record_.call = name;
        record_.input = input;
        record_.device = device;
    }
    void concerns(MidiPort& port) {
        record_.device = port.deviceId();
        port_ = &port;
    }
    void carries(const BYTE* data, std::size_t n) { record_.bytes.assign(data, data + n); }
    MMRESULT answer(MMRESULT result) {
        RecordingDevices* target = port_ && port_->fake() ? port_->fake() : activeFake();
        if (target) {
            record_.result = result;
            target->record(std::move(record_));
        }
        return result;
    }

  private:
    detail::midi::RecordedCall record_;
    MidiPort* port_ = nullptr;
};

MidiPort* findPort(HANDLE handle, bool input) {
    return detail::handleAs<MidiPort>(handle, input ? HandleKind::MidiIn : HandleKind::MidiOut);
}

bool validHeader(const MIDIHDR* header, UINT size) {
    return header && size >= sizeof(MIDIHDR);
}

template <class Caps>
MMRESULT getCaps(bool input, UINT deviceId, Caps* caps, UINT size, UINT technology) {
    std::lock_guard lock(midiLock());
    Call call("caps", input, deviceId);
    if (!caps) return call.answer(MMSYSERR_INVALPARAM);
    std::string name;
    if (MMRESULT r = activeDevices().describe(input, deviceId, name)) return call.answer(r);
    Caps filled;
    filled.vDriverVersion = kDriverVersion;
    std::memcpy(filled.szPname, name.data(), std::min<std::size_t>(name.size(), MAXPNAMELEN - 1));
    if constexpr (requires { filled.wTechnology; }) {
        filled.wTechnology = technology;
        filled.wChannelMask = kAllChannels;
    }
    // A caller with an older, shorter structure gets what fits, as it always did.
    std::memcpy(caps, &filled, std::min<std::size_t>(size, sizeof filled));
    return call.answer(MMSYSERR_NOERROR);
}

MMRESULT openPort(bool input, HANDLE* handle, UINT deviceId) {
    std::lock_guard lock(midiLock());
    Call call("open", input, deviceId);
    if (!handle) return call.answer(MMSYSERR_INVALPARAM);
    *handle = 0;
    std::unique_ptr<MidiPort> port;
    if (MMRESULT r = activeDevices().open(input, deviceId, port)) return call.answer(r);
    call.concerns(*port);
    static DWORD opens = 0;
    port->serial = ++opens;
    const HANDLE h =
        detail::allocHandle(input ? HandleKind::MidiIn : HandleKind::MidiOut, port.get());
    if (h == 0) return call.answer(MMSYSERR_NOMEM);
    openPorts()[h] = std::move(port);
    *handle = h;
    return call.answer(MMSYSERR_NOERROR);
}

MMRESULT closePort(bool input, HANDLE handle) {
    std::lock_guard lock(midiLock());
    Call call("close", input);
    MidiPort* port = findPort(handle, input);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    // Closing would free buffers the device may still read from.
    if (!port->headers.empty()) return call.answer(MIDIERR_STILLPLAYING);
    if (MMRESULT r = port->close()) return call.answer(r);
    MMRESULT result = call.answer(MMSYSERR_NOERROR);
    detail::freeHandle(handle);
    openPorts().erase(handle);
    return result;
}

MMRESULT getId(bool input, HANDLE handle, UINT* deviceId) {
    std::lock_guard lock(midiLock());
    Call call("getid", input);
    MidiPort* port = findPort(handle, input);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    if (!deviceId) return call.answer(MMSYSERR_INVALPARAM);
    if (MMRESULT r = port->checkGetId()) return call.answer(r);
    *deviceId = port->deviceId();
    return call.answer(MMSYSERR_NOERROR);
}

MMRESULT getPortName(bool input, UINT deviceId, LPSTR text, UINT size) {
    std::lock_guard lock(midiLock());
    Call call("portname", input, deviceId);
    if (!text || size == 0) return call.answer(MMSYSERR_INVALPARAM);
    std::string label;
    if (MMRESULT r = activeDevices().describeWhole(input, deviceId, label)) return call.answer(r);
    detail::midi::copyWholeCharacters(label.data(), label.size(), text, size);
    return call.answer(MMSYSERR_NOERROR);
}

UINT numDevs(bool input) {
    UINT n = 0;
    detail::midi::awaitLookAhead();
    {
        std::lock_guard lock(midiLock());
        detail::midi::settleLookAhead();
        Call call("numdevs", input);
        n = activeDevices().count(input);
        call.answer(MMSYSERR_NOERROR);
    }
    detail::midi::joinLookAhead();
    // The module is no reason to keep the system's transports loaded.
    if (n == 0 || (!detail::midi::activeFake() && detail::midi::systemDeviceCount(input) == 0))
        detail::midi::releaseUnusedDevices();
    return n;
}

} // namespace

UINT midiOutGetNumDevs() {
    return numDevs(false);
}
UINT midiInGetNumDevs() {
    return numDevs(true);
}

MMRESULT midiOutGetDevCaps(UINT deviceId, MIDIOUTCAPS* caps, UINT size) {
    return getCaps(false, deviceId, caps, size,
                   deviceId == MIDI_MAPPER ? kTechnologyMapper : kTechnologyPort);
}

MMRESULT midiInGetDevCaps(UINT deviceId, MIDIINCAPS* caps, UINT size) {
    return getCaps(true, deviceId, caps, size, 0);
}

// No callbacks are ever made: the programs use none, so callback and flags are accepted as
// given and left alone.
MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD, DWORD, DWORD) {
    const MMRESULT result = openPort(false, handle, deviceId);
    // Told at the first open that reads the settings, once the device is in the caller's hands.
    detail::midi::tellSettingProblems();
    return result;
}

MMRESULT midiInOpen(HMIDIIN* handle, UINT deviceId, DWORD, DWORD, DWORD) {
    return openPort(true, handle, deviceId);
}

MMRESULT midiOutClose(HMIDIOUT handle) {
    return closePort(false, handle);
}
MMRESULT midiInClose(HMIDIIN handle) {
    return closePort(true, handle);
}

MMRESULT midiOutGetID(HMIDIOUT handle, UINT* deviceId) {
    return getId(false, handle, deviceId);
}
MMRESULT midiInGetID(HMIDIIN handle, UINT* deviceId) {
    return getId(true, handle, deviceId);
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message) {
    std::lock_guard lock(midiLock());
    Call call("short", false);
    MidiPort* port = findPort(handle, false);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    std::vector<BYTE> bytes;
    if (!port->encoder.encode(message, bytes)) return call.answer(MMSYSERR_INVALPARAM);
    call.carries(bytes.data(), bytes.size());
    return call.answer(port->sendShort(bytes));
}

MMRESULT midiOutPrepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size) {
    std::lock_guard lock(midiLock());
    Call call("prepare", false);
    MidiPort* port = findPort(handle, false);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    if (!validHeader(header, size)) return call.answer(MMSYSERR_INVALPARAM);
    if (port->headers.count(header)) return call.answer(MMSYSERR_NOERROR);
    if (MMRESULT r = port->prepare()) return call.answer(r);
    header->dwFlags = (header->dwFlags & ~(MHDR_DONE | MHDR_INQUEUE)) | MHDR_PREPARED;
    port->headers[header] = PreparedHeader{};
    return call.answer(MMSYSERR_NOERROR);
}

MMRESULT midiOutLongMsg(HMIDIOUT handle, MIDIHDR* header, UINT size) {
    std::lock_guard lock(midiLock());
    Call call("long", false);
    MidiPort* port = findPort(handle, false);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    if (!validHeader(header, size)) return call.answer(MMSYSERR_INVALPARAM);
    const auto* data = reinterpret_cast<const BYTE*>(header->lpData);
    if (data) call.carries(data, header->dwBufferLength);
    auto it = port->headers.find(header);
    // The flag alone is not enough: it must have been this port that prepared the header.
    if (it == port->headers.end() || !(header->dwFlags & MHDR_PREPARED))
        return call.answer(MIDIERR_UNPREPARED);
    if (!data || header->dwBufferLength == 0) return call.answer(MMSYSERR_INVALPARAM);
    PreparedHeader& prepared = it->second;
    if (port->inFlight(prepared)) return call.answer(MIDIERR_STILLPLAYING);
    if (MMRESULT r = port->sendLong(data, header->dwBufferLength, prepared)) return call.answer(r);
    prepared.sent = true;
    header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE;
    return call.answer(MMSYSERR_NOERROR);
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size) {
    std::lock_guard lock(midiLock());
    Call call("unprepare", false);
    MidiPort* port = findPort(handle, false);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    if (!validHeader(header, size)) return call.answer(MMSYSERR_INVALPARAM);
    auto it = port->headers.find(header);
    if (it == port->headers.end()) return call.answer(MMSYSERR_NOERROR); // nothing to undo
    if (MMRESULT r = port->unprepare(it->second)) return call.answer(r);
    header->dwFlags = MHDR_DONE;
    port->headers.erase(it);
    return call.answer(MMSYSERR_NOERROR);
}

MMRESULT midiOutGetPortName(UINT deviceId, LPSTR text, UINT size) {
    return getPortName(false, deviceId, text, size);
}

MMRESULT midiInGetPortName(UINT deviceId, LPSTR text, UINT size) {
    return getPortName(true, deviceId, text, size);
}

MMRESULT midiOutGetSerial(HMIDIOUT handle, DWORD* serial) {
    std::lock_guard lock(midiLock());
    Call call("serial", false);
    MidiPort* port = findPort(handle, false);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    if (!serial) return call.answer(MMSYSERR_INVALPARAM);
    *serial = port->serial;
    return call.answer(MMSYSERR_NOERROR);
}

// Any other port answers MMSYSERR_NOTSUPPORTED: it is connected by nature.
MMRESULT midiOutGetVirtualPort(HMIDIOUT handle, LPSTR name, UINT size, BOOL* connected) {
    std::lock_guard lock(midiLock());
    Call call("virtualport", false);
    MidiPort* port = findPort(handle, false);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    if (!connected) return call.answer(MMSYSERR_INVALPARAM);
    std::string label;
    bool linked = false;
    if (MMRESULT r = port->virtualPort(label, linked)) return call.answer(r);
    if (name && size > 0) detail::midi::copyWholeCharacters(label.data(), label.size(), name, size);
    *connected = linked ? 1 : 0;
    return call.answer(MMSYSERR_NOERROR);
}

MMRESULT midiOutWaitVirtualPort(HMIDIOUT handle, DWORD milliseconds, BOOL* connected) {
    std::lock_guard lock(midiLock());
    Call call("waitvirtualport", false);
    MidiPort* port = findPort(handle, false);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    if (!connected) return call.answer(MMSYSERR_INVALPARAM);
    bool linked = false;
    if (MMRESULT r = port->awaitConnection(std::chrono::milliseconds(milliseconds), linked))
        return call.answer(r);
    *connected = linked ? 1 : 0;
    return call.answer(MMSYSERR_NOERROR);
}

// One whole System Exclusive block or one short message. *length is 0 when none waits, and larger
// than size when the oldest does not fit; it is then left waiting.
MMRESULT midiInGetMessage(HMIDIIN handle, BYTE* data, DWORD size, DWORD* length) {
    std::lock_guard lock(midiLock());
    Call call("message", true);
    MidiPort* port = findPort(handle, true);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    if (!length || (!data && size > 0)) return call.answer(MMSYSERR_INVALPARAM);
    *length = 0;
    std::vector<BYTE> message;
    std::size_t n = 0;
    if (!port->takeArrived(message, size, n))
        return call.answer(port->gone() ? MIDIERR_NODEVICE : MMSYSERR_NOERROR);
    *length = static_cast<DWORD>(n);
    if (n <= size) {
        std::copy(message.begin(), message.end(), data);
        call.carries(message.data(), message.size());
    }
    return call.answer(MMSYSERR_NOERROR);
}

MMRESULT midiInGetDropped(HMIDIIN handle, DWORD* size) {
    std::lock_guard lock(midiLock());
    Call call("dropped", true);
    MidiPort* port = findPort(handle, true);
    if (!port) return call.answer(MMSYSERR_INVALHANDLE);
    call.concerns(*port);
    if (!size) return call.answer(MMSYSERR_INVALPARAM);
    std::size_t n = 0;
    *size = port->takeDropped(n) ? static_cast<DWORD>(n) : 0;
    return call.answer(MMSYSERR_NOERROR);
}

MMRESULT midiOutGetErrorText(MMRESULT error, LPSTR text, UINT size) {
    return detail::midi::copyErrorText(error, text, size);
}

MMRESULT midiInGetErrorText(MMRESULT error, LPSTR text, UINT size) {
    return detail::midi::copyErrorText(error, text, size);
}

} // namespace win
