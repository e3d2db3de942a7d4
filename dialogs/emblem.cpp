// The info box's emblem drawn from its pixel runs.
#include "emblem.h"

#include <win/gdi.h>

namespace kxdialog {

const win::COLORREF emblemPalette[16] = {
    win::RGB(0, 0, 0),       win::RGB(128, 0, 0),   win::RGB(0, 128, 0),   win::RGB(128, 128, 0),
    win::RGB(0, 0, 128),     win::RGB(128, 0, 128), win::RGB(0, 128, 128), win::RGB(192, 192, 192),
    win::RGB(128, 128, 128), win::RGB(255, 0, 0),   win::RGB(0, 255, 0),   win::RGB(255, 255, 0),
    win::RGB(0, 0, 255),     win::RGB(255, 0, 255), win::RGB(0, 255, 255), win::RGB(255, 255, 255),
};

void drawEmblem(win::HDC dc) {
    // The table runs from the bottom row up; taken backwards, the picture builds from the top.
    for (std::size_t r = emblemRunCount; r-- > 0;) {
        const EmblemRun& run = emblemRuns[r];
        const int y = emblemBottom - run.row;
        for (int j = 0; j < run.byteCount; ++j) {
            const std::uint8_t pair = run.pixels[j];
            const int x = emblemLeft + 2 * (run.column + j);
            const unsigned left = pair >> 4, right = pair & 0x0F;
            if (left != emblemTransparent) win::SetPixel(dc, x, y, emblemPalette[left]);
            if (right != emblemTransparent) win::SetPixel(dc, x + 1, y, emblemPalette[right]);
        }
    }
}

} // namespace kxdialog
