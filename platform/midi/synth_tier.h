// The software sound module as one more device each way, after the system's devices.
#pragma once

#include "midi/failure_text.h"
#include "midi/ports.h"

#include <string>

namespace win::detail::midi {

// What szPname shows for the module, as output and as input (its answers to data requests).
inline constexpr const char* kSynthDeviceName = "Orvial GS-Synthesizer";

// The system's devices (RtMidi's, or the test back-end's) with the module's after them. The
// module's tier (liborvialplatform-synth) is counted from its file and loaded with the first
// open; without it there is no such device. Without libfluidsynth the device is there and its
// open says what to install.
MidiDevices& systemDevices();
// How many of the last count's devices were the system's own (the module's are not).
UINT systemDeviceCount(bool input);

} // namespace win::detail::midi
