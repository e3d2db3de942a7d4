// Orvial Orgel: the on-screen keyboard of KXMIDI as a program of its own.
#pragma once

#include <win/types.h>

#include <cstdint>
#include <vector>

namespace orvorgel {

inline constexpr win::UINT programIcon = 1;
inline constexpr int iconSize = 32;

// The program's instance, under which its icon is registered.
win::HINSTANCE programInstance();

// The program icon, row by row from the top (0xAARRGGBB): organ pipes above a keyboard.
std::vector<std::uint32_t> iconPixels();
void registerProgramIcon(win::HINSTANCE instance);

// Opens the keyboard window stand-alone on a fresh output handle and runs it until it is
// closed; the result is the program's exit code.
int runOrgan();

} // namespace orvorgel
