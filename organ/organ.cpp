// The organ's instance, icon and start: the keyboard window of KXMIDI as a program.
#include "organ.h"

#include <kxmidi/keyboard.h>

#include <win/kernel.h>
#include <win/mmsystem.h>

namespace orvorgel {

namespace {

constexpr std::uint32_t transparent = 0x00000000u;
constexpr std::uint32_t black = 0xFF000000u;
constexpr std::uint32_t wood = 0xFF804000u;
constexpr std::uint32_t darkWood = 0xFF402000u;
constexpr std::uint32_t pipe = 0xFFC0C0C0u;
constexpr std::uint32_t pipeShine = 0xFFFFFFFFu;
constexpr std::uint32_t pipeShadow = 0xFF808080u;
constexpr std::uint32_t white = 0xFFFFFFFFu;

} // namespace

win::HINSTANCE programInstance() {
    return win::moduleInstance("orvorgel");
}

// Seven pipes rising to the middle stand on a wooden case; below them a row of white keys with
// black keys in the pattern of an octave.
std::vector<std::uint32_t> iconPixels() {
    std::vector<std::uint32_t> argb(iconSize * iconSize, transparent);
    const auto at = [&](int x, int y) -> std::uint32_t& { return argb[y * iconSize + x]; };
    const auto fill = [&](int x0, int y0, int x1, int y1, std::uint32_t colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                at(x, y) = colour;
    };

    fill(1, 16, 30, 30, wood);
    fill(1, 16, 30, 16, darkWood);
    const int tops[7] = {10, 7, 4, 1, 4, 7, 10};
    for (int i = 0; i < 7; ++i) {
        const int x = 3 + 4 * i;
        fill(x, tops[i], x + 2, 15, pipe);
        fill(x, tops[i], x, 15, pipeShine);
        fill(x + 2, tops[i], x + 2, 15, pipeShadow);
        fill(x, 13, x + 2, 13, black); // the mouth
    }

    // one octave, C to B
    fill(2, 20, 29, 29, black);
    for (int k = 0; k < 7; ++k)
        fill(3 + 4 * k, 21, 5 + 4 * k, 28, white);
    for (int k : {0, 1, 3, 4, 5})
        fill(5 + 4 * k, 21, 7 + 4 * k, 25, black);
    return argb;
}

void registerProgramIcon(win::HINSTANCE instance) {
    const std::vector<std::uint32_t> argb = iconPixels();
    win::registerIcon(instance, programIcon, iconSize, iconSize, argb.data());
}

int runOrgan() {
    win::HMIDIOUT output = 0;
    // With no output open the keyboard opens one itself, the VAV-10 first.
    return static_cast<int>(keyMain(0, win::RECT{0, 0, 0, 0}, 0, &output, 0));
}

} // namespace orvorgel
