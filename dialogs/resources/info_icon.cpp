// Icon 1 of the library: the info box draws it in its corners when the caller gives none.
// A square wave above a piano keyboard, drawn here as one character per pixel.
#include "resources/info_icon.h"

#include <win/kernel.h>

#include <cstdint>
#include <vector>

namespace kxdialog {
namespace {

// "." transparent; the letters name colours of the 16-colour palette.
const char* const picture[32] = {
    "................................", "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    ".KKnnnnnnnnnnnnnnnnnnnnnnnnnnKK.", ".KnnnnnnnnnnnnnnnnnnnnnnnnnnnnK.",
    ".KnnnnnnnnnnnnnnnnnnnnnnnnnnnnK.", ".KnRRRRRRRnnnnnRRRRRRRRRnnnnnnK.",
    ".KnRRRRRRRnnnnnRRRRRRRRRnnnnnnK.", ".KnrrrrrRrrnnnnRrrrrrrRrrnnnnnK.",
    ".KnnnnnnRRrnnnnRRnnnnnRRrnnnnnK.", ".KnnnnnnRRrnnnnRRnnnnnRRrnnnnnK.",
    ".KBBBBBBRRrBBBBRRBBBBBRRrBBBBBK.", ".KBBBBBBRRrBBBBRRBBBBBRRrBBBBBK.",
    ".KBBBBBBRRrBBBBRRBBBBBRRrBBBBBK.", ".KBBBBBBRRRRRRRRRBBBBBRRRRRRRBK.",
    ".KBBBBBBRRRRRRRRRBBBBBRRRRRRRBK.", ".KBBBBBBBrrrrrrrBBBBBBBrrrrrrBK.",
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBKKKKKKKKKKKKKKKKKKKKKKKKKKBK.", ".KBWWWKKWWKKWWWWWWKKWWKKWWKKWBK.",
    ".KBWWWKKWWKKWWWWWWKKWWKKWWKKWBK.", ".KBWWWKKWWKKWWWWWWKKWWKKWWKKWBK.",
    ".KBWWWKKWWKKWWWWWWKKWWKKWWKKWBK.", ".KBWWWKKWWKKWWWWWWKKWWKKWWKKWBK.",
    ".KBWWWKKWWKKWWWWWWKKWWKKWWKKWBK.", ".KBgWWWgWWWgWWWgWWWgWWWgWWWgWBK.",
    ".KBgWWWgWWWgWWWgWWWgWWWgWWWgWBK.", ".KBgWWWgWWWgWWWgWWWgWWWgWWWgWBK.",
    ".KBgsssgsssgsssgsssgsssgsssgsBK.", ".KKBBBBBBBBBBBBBBBBBBBBBBBBBBKK.",
    "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..", "................................",
};

std::uint32_t colourOf(char c) {
    switch (c) {
    case 'K':
        return 0xFF000000u; // black
    case 'r':
        return 0xFF800000u; // dark red
    case 'R':
        return 0xFFFF0000u; // red
    case 'n':
        return 0xFF000080u; // navy
    case 'B':
        return 0xFF0000FFu; // blue
    case 'g':
        return 0xFF808080u; // grey
    case 's':
        return 0xFFC0C0C0u; // silver
    case 'W':
        return 0xFFFFFFFFu; // white
    default:
        return 0x00000000u;
    }
}

} // namespace

std::vector<std::uint32_t> infoIconPixels() {
    std::vector<std::uint32_t> argb;
    argb.reserve(infoIconSize * infoIconSize);
    for (const char* row : picture)
        for (int x = 0; x < infoIconSize; ++x)
            argb.push_back(colourOf(row[x]));
    return argb;
}

void registerInfoIcon(win::HINSTANCE instance) {
    const std::vector<std::uint32_t> argb = infoIconPixels();
    win::registerIcon(instance, infoIconId, infoIconSize, infoIconSize, argb.data());
}

} // namespace kxdialog
