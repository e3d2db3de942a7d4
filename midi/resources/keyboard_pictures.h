// The keyboard window's pictures, painted from the layout's rectangles when the library loads:
// bitmaps 500 (the whole instrument), 501 (slider knob), 502 (empty piece of slider track),
// 503 (the nine small pads), cursor 100 and icon 100.
#pragma once

#include <win/types.h>

#include <cstdint>
#include <vector>

namespace kxmidi::keyboard {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // row by row from the top
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};

Picture keyboardPicture(); // 501 x 69
Picture knobPicture();     // 10 x 5
Picture trackPicture();    // 10 x 5
Picture padsPicture();     // 51 x 51
Picture cursorPicture();   // 32 x 32, the point at (1, 1)
Picture iconPicture();     // 32 x 32

// Colours the tests and the painting share.
inline constexpr std::uint32_t caseColour = 0xFF2B2622;
inline constexpr std::uint32_t whiteKeyColour = 0xFFF4F0E6;
inline constexpr std::uint32_t blackKeyColour = 0xFF1A1A1A;
inline constexpr std::uint32_t fieldColour = 0xFF008080; // RGB(0, 128, 128), behind the texts

void registerKeyboardPictures(win::HINSTANCE instance);

} // namespace kxmidi::keyboard
