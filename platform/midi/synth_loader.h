// The sound module's device tier as the platform sees it: counted from its file, loaded beside
// this library when its device is opened.
#pragma once

#include "midi/ports.h"

namespace win::detail::midi {

// One device each way where the tier's file is there; none without it. Without libfluidsynth the
// device is there and its open says what to install.
MidiDevices& synthTier();

} // namespace win::detail::midi
