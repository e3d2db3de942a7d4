// The library's string table, registered under its instance handle at load, and the texts of the
// keyboard's pop-up menu, each with its hot key after the "&".
#pragma once

#include <win/kernel.h>

namespace kxmidi {

void registerLibraryStrings(win::HINSTANCE instance);

inline constexpr const char* menuInfo = "&Info";
inline constexpr const char* menuMove = "&Bewegen";
inline constexpr const char* menuQuit = "B&eenden";
inline constexpr const char* menuMidiSetup = "&Midi-Set-Up";
inline constexpr const char* menuDrums = "&Schlagzeug";

} // namespace kxmidi
