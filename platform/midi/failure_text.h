// The texts of failures whose reason only the failing device knows.
#pragma once

#include "win/mmsystem.h"

#include <string>

namespace win::detail::midi {

// midiOutGetErrorText gives that text for the code until another failure is noted for it.
void noteFailureText(MMRESULT code, const std::string& text);
std::string notedFailureText(MMRESULT code);

} // namespace win::detail::midi
