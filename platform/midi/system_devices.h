// The device table the MIDI services count and open from: the system's devices, then the
// sound module's.
#pragma once

#include "midi/ports.h"

namespace win::detail::midi {

// The system's devices (RtMidi's, or the test back-end's) with the module's after them.
MidiDevices& systemDevices();
// How many of the last count's devices were the system's own (the module's are not).
UINT systemDeviceCount(bool input);

} // namespace win::detail::midi
