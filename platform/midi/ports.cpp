#include "midi/ports.h"

namespace win::detail::midi {

// Both are left standing at exit: a port still open then belongs to a JACK or ALSA client whose
// libraries may already be torn down, and the transport cleans up after a dead client anyway.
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
