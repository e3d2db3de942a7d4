// Icon 1 of the library, registered under its instance when the library loads.
#pragma once

#include <win/types.h>

#include <cstdint>
#include <vector>

namespace kxdialog {

constexpr win::UINT infoIconId = 1;
constexpr int infoIconSize = 32;

// Row by row from the top, 0xAARRGGBB; alpha 0 is transparent.
std::vector<std::uint32_t> infoIconPixels();
void registerInfoIcon(win::HINSTANCE instance);

} // namespace kxdialog
