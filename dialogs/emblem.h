// The emblem of the info box: a picture kept as runs of pixel bytes and drawn pixel by pixel.
#pragma once

#include <win/types.h>

#include <cstddef>
#include <cstdint>

namespace kxdialog {

// One horizontal run of pixel bytes. Two pixels per byte: the high nibble is the left pixel, the
// low nibble the right one; each is an index into emblemPalette, emblemTransparent not drawn.
struct EmblemRun {
    std::uint16_t column; // first byte, counted in bytes from the left edge of the field
    std::uint16_t row;    // picture row from the bottom; row r is drawn at y = 204 - r
    std::uint16_t byteCount;
    std::uint16_t reserved; // always 0
    const std::uint8_t* pixels;
};

// Rows from 0 upward, every row present with one to four runs, by column within a row; the
// pixel bytes of all runs follow one another in this order.
extern const EmblemRun emblemRuns[];
extern const std::size_t emblemRunCount;
extern const std::size_t emblemPixelBytes;

constexpr int emblemLeft = 40;        // x of byte column 0
constexpr int emblemBottom = 204;     // y of row 0
constexpr int emblemFieldBytes = 120; // 240 pixels
constexpr int emblemRows = 164;
constexpr int emblemMaxRunsPerRow = 4;
constexpr unsigned emblemTransparent = 11;

// The standard 16 colours of 4-bit pictures.
extern const win::COLORREF emblemPalette[16];

// Sets every visible pixel of the emblem, one SetPixel each, from the top row down.
void drawEmblem(win::HDC dc);

} // namespace kxdialog
