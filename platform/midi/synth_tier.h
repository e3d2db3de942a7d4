// The seam between the platform and the sound module's device tier (synth/device/): a module of
// the product's own, found by its file name and loaded with the first open of its device. The
// tier includes this header and implements what it names; the platform knows nothing else of it.
#pragma once

#include "midi/failure_text.h"
#include "midi/port_names.h"
#include "midi/ports.h"

namespace win::detail::midi {

// What szPname shows for the module, as output and as input (its answers to data requests).
inline constexpr const char* kSynthDeviceName = "Orvial GS-Synthesizer";

// The tier's file in the product's module folder (own_module.h), and the name of its entry.
inline constexpr const char* kSynthModuleFile = "liborvialplatform-synth.so";
inline constexpr const char* kSynthEntry = "winplatformSynthDevices";

} // namespace win::detail::midi

// The tier's entry (kSynthEntry): its table of one device each way, kept for the life of the
// process once made. An open's failure is told by its code and, where only the tier knows the
// reason, by noteFailureText.
extern "C" __attribute__((visibility("default"))) win::detail::midi::MidiDevices*
winplatformSynthDevices();
