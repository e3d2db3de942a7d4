// Where the keyboard window's elements sit, and the look-up of the element under a point.
#include "keyboard_layout.h"

namespace kxmidi::keyboard {

namespace {

// How many of the thresholds v exceeds.
template <int N> int exceeded(const int (&thresholds)[N], int v) {
    int n = 0;
    for (int t : thresholds)
        n += v > t;
    return n;
}

constexpr int blackThresholds[] = {4, 12, 18, 26, 32, 40};
constexpr int whiteThresholds[] = {2, 6, 9, 13, 16, 20};

} // namespace

int blackKeyOffset(int slot) {
    // Odd slots are the gaps between two black keys; 4, 12, 18, 26 and 32 fall where E-F and
    // B-C meet and no black key exists.
    if (slot < 0 || slot >= blackSlotCount || slot % 2 != 0) return -1;
    if ((slot - 4) % 14 == 0 || (slot - 12) % 14 == 0) return -1;
    return 1 + slot - exceeded(blackThresholds, slot);
}

int whiteKeyOffset(int w) {
    return 2 * w - exceeded(whiteThresholds, w);
}

int hitTest(int x, int y) {
    if (blackStrip.contains(x, y)) {
        const int offset = blackKeyOffset((x - blackStrip.left) / blackSlotWidth);
        if (offset >= 0) return hitKey + offset;
    }
    if (whiteKeys.contains(x, y))
        return hitKey + whiteKeyOffset((x - whiteKeys.left) / whiteKeyWidth);
    if (pads.contains(x, y))
        return hitPad + (x - pads.left) / padSize + 3 * ((y - pads.top) / padSize);
    for (int i = 0; i < 3; ++i) {
        if (sliders[i].contains(x, y)) return hitSliderA + 100 * i + clamp(sliderTop - y, 0, 31);
    }
    struct Simple {
        const Rect& rect;
        int code;
    };
    const Simple simple[] = {{programUp, hitProgramUp},
                             {programDown, hitProgramDown},
                             {channelUp, hitChannelUp},
                             {channelDown, hitChannelDown},
                             {controllerNext, hitControllerNext},
                             {controllerPrevious, hitControllerPrevious},
                             {octaveUp, hitOctaveUp},
                             {octaveDown, hitOctaveDown},
                             {labels, hitMenu},
                             {resetBox, hitReset}};
    for (const Simple& s : simple) {
        if (s.rect.contains(x, y)) return s.code;
    }
    if (bar.contains(x, y)) return hitBar + clamp(y, barLow, barHigh);
    return hitNothing;
}

} // namespace kxmidi::keyboard
