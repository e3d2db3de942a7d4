#include "midi/ports.h"

namespace win::detail::midi {

// Both are left standing at exit, when the transports' own libraries may be half torn down;
// the clients of ports still open are closed before that (see TransportsAtExit).
std::recursive_mutex& midiLock() {
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

std::map<HANDLE, std::unique_ptr<MidiPort>>& openPorts() {
    static auto* ports = new std::map<HANDLE, std::unique_ptr<MidiPort>>;
    return *ports;
}

MidiDevices& activeDevices() {
    if (FakeBackend* fake = activeFake()) return *fake;
    return rtmidiDevices();
}

} // namespace win::detail::midi
