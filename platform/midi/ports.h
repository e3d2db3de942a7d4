// What the MMSYSTEM functions share between the RtMidi ports and the test back-end: open ports
// behind handles, their prepared headers, and the device table in use.
#pragma once

#include "midi/cable_clock.h"
#include "midi/messages.h"
#include "win/mmsystem.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace win::detail::midi {

// A header between PrepareHeader and a successful UnprepareHeader.
struct PreparedHeader {
    bool sent = false;
    CableTime doneAt{};       // when its bytes and pause have left the cable
    int stillPlayingLeft = 0; // the test back-end's count of STILLPLAYING answers
};

class RecordingDevices;

// One open device. The common rules (handles, header flags, still-prepared checks) live in
// mmsystem.cpp; a port only does what differs between a real transport and the test back-end.
class MidiPort {
  public:
    MidiPort(UINT deviceId, bool input) : deviceId_(deviceId), input_(input) {}
    virtual ~MidiPort() = default;
    MidiPort(const MidiPort&) = delete;
    MidiPort& operator=(const MidiPort&) = delete;

    UINT deviceId() const { return deviceId_; }
    bool input() const { return input_; }
    virtual RecordingDevices* fake() { return nullptr; }

    // Called once no header is prepared any more; on success the port is gone.
    virtual MMRESULT close() = 0;
    virtual MMRESULT checkGetId() { return MMSYSERR_NOERROR; }
    virtual MMRESULT sendShort(const std::vector<BYTE>&) { return MMSYSERR_NOTSUPPORTED; }
    virtual MMRESULT prepare() { return MMSYSERR_NOERROR; }
    virtual MMRESULT sendLong(const BYTE*, std::size_t, PreparedHeader&) {
        return MMSYSERR_NOTSUPPORTED;
    }
    // Whether a block sent from this header is still on its way (without waiting).
    virtual bool inFlight(const PreparedHeader&) { return false; }
    // MIDIERR_STILLPLAYING while the block is on its way, otherwise the final answer.
    virtual MMRESULT unprepare(PreparedHeader&) { return MMSYSERR_NOERROR; }
    // At exit: let go of the transport at once, nothing more.
    virtual void releaseTransport() {}
    // The mapper's virtual port: its whole name on the transport and whether anyone is
    // connected to it. Other ports are connected by nature and answer MMSYSERR_NOTSUPPORTED.
    virtual MMRESULT virtualPort(std::string&, bool&) { return MMSYSERR_NOTSUPPORTED; }
    // Waits up to limit until something is connected to the mapper's virtual port; a transport
    // that tells of new connections wakes it at once, the others are asked again every 20 ms.
    virtual MMRESULT awaitConnection(std::chrono::milliseconds limit, bool& connected);

    // The device went away while open: what it sent is still taken, then it answers that.
    virtual bool gone() const { return false; }

    // An input port's messages, oldest first. The transport's own thread adds to them, so
    // they have a lock of their own: that thread must never wait for midiLock(), which a
    // closing port holds while it stops the thread.
    // A message longer than MIDI_MAXINPUTMESSAGE is only counted as dropped.
    void arrive(std::vector<BYTE> message);
    // A message of size bytes that the transport's side dropped for being too long.
    void dropped(std::size_t size);
    // The oldest message into out; false when none is waiting.
    bool takeArrived(std::vector<BYTE>& out, std::size_t room, std::size_t& length);
    // The size of the oldest dropped message; false when none was dropped.
    bool takeDropped(std::size_t& size);

    ShortMessageEncoder encoder;
    DWORD serial = 0; // which open this is (midiOutGetSerial)
    std::map<const MIDIHDR*, PreparedHeader> headers;

  private:
    UINT deviceId_;
    bool input_;
    std::mutex arrivedLock_;
    std::deque<std::vector<BYTE>> arrived_;
    std::deque<std::size_t> dropped_;
};

// A table of devices: the RtMidi ports or the test back-end's list.
class MidiDevices {
  public:
    virtual ~MidiDevices() = default;
    virtual UINT count(bool input) = 0;
    // The device's name; MIDI_MAPPER (outputs only) is the mapper.
    virtual MMRESULT describe(bool input, UINT deviceId, std::string& name) = 0;
    // The whole name of the port, which describe() cuts to what szPname holds.
    virtual MMRESULT describeWhole(bool input, UINT deviceId, std::string& label) = 0;
    virtual MMRESULT open(bool input, UINT deviceId, std::unique_ptr<MidiPort>& port) = 0;
    // Lists the devices now for the next count(), made a moment later.
    virtual void prepare(bool /*input*/) {}
    // Whether the table holds nothing the process needs: no device found, no client kept.
    virtual bool unused() { return false; }
};

// RtMidi's ports, from the library loaded on first use; under midiLock().
MidiDevices& rtmidiDevices();
// Lets that library go when it found no device and nothing of it is open; the next use loads
// it again. Takes midiLock() itself.
void releaseUnusedDevices();

// One MIDI call as the test back-end records it.
struct RecordedCall {
    const char* call = ""; // "open", "close", "short", "prepare", "long", "unprepare", ...
    UINT device = 0;
    bool input = false;
    std::vector<BYTE> bytes; // what the call sent
    MMRESULT result = 0;
};

// The test back-end as the MIDI services see it: a device table that records every call. The
// testing library has the only one.
class RecordingDevices : public MidiDevices {
  public:
    virtual void record(RecordedCall call) = 0;
};

// All MIDI state is behind one lock. The programs call from their message loop only, but RtMidi
// runs threads of its own and tests may poke from elsewhere.
std::recursive_mutex& midiLock();
// The open ports by handle (the handle table points at the same objects).
std::map<HANDLE, std::unique_ptr<MidiPort>>& openPorts();
// The live FakeMidi's back-end, or nullptr (always in a process without the testing library).
RecordingDevices* activeFake();
MidiDevices& activeDevices();

} // namespace win::detail::midi
