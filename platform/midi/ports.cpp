// The open ports, the arrived messages, and which device table serves.
#include "midi/ports.h"

#include <thread>

#include "core/test_seam.h"

namespace win::detail::midi {

// Both are left standing at exit, when the transports' own libraries may be half torn down;
// the clients of ports still open are closed before that (see TransportsAtExit).
std::recursive_mutex& midiLock() {
    static auto& lock = *new std::recursive_mutex;
    return lock;
}

std::map<HANDLE, std::unique_ptr<MidiPort>>& openPorts() {
    static auto& ports = *new std::map<HANDLE, std::unique_ptr<MidiPort>>;
    return ports;
}

// A port nobody reads from must not grow without end; the oldest messages go first.
constexpr std::size_t kMaxArrived = 4096;

void MidiPort::arrive(std::vector<BYTE> message) {
    // ALSA's side joins System Exclusive itself, without a bound of ours.
    if (message.size() > MIDI_MAXINPUTMESSAGE) {
        dropped(message.size());
        return;
    }
    std::lock_guard lock(arrivedLock_);
    if (arrived_.size() >= kMaxArrived) arrived_.pop_front();
    arrived_.push_back(std::move(message));
}

void MidiPort::dropped(std::size_t size) {
    std::lock_guard lock(arrivedLock_);
    if (dropped_.size() >= kMaxArrived) dropped_.pop_front();
    dropped_.push_back(size);
}

bool MidiPort::takeDropped(std::size_t& size) {
    std::lock_guard lock(arrivedLock_);
    if (dropped_.empty()) return false;
    size = dropped_.front();
    dropped_.pop_front();
    return true;
}

bool MidiPort::takeArrived(std::vector<BYTE>& out, std::size_t room, std::size_t& length) {
    std::lock_guard lock(arrivedLock_);
    if (arrived_.empty()) return false;
    length = arrived_.front().size();
    if (length > room) return true; // left waiting for a larger buffer
    out = std::move(arrived_.front());
    arrived_.pop_front();
    return true;
}

RecordingDevices* activeFake() {
    TestSeam* seam = testSeam();
    return seam && seam->activeFake ? seam->activeFake() : nullptr;
}

MMRESULT MidiPort::awaitConnection(std::chrono::milliseconds limit, bool& connected) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::string name;
    for (;;) {
        if (MMRESULT r = virtualPort(name, connected)) return r;
        if (connected || std::chrono::steady_clock::now() >= until) return MMSYSERR_NOERROR;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// activeDevices() is with the table of the system's devices (synth_loader.cpp).

} // namespace win::detail::midi
