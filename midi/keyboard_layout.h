// Where the elements of the keyboard window sit, and which element a point is on. The picture of
// bitmap 500 is drawn from the same rectangles, so what the user sees is what a click hits.
#pragma once

namespace kxmidi::keyboard {

// Left and top inclusive, right and bottom exclusive.
struct Rect {
    int left, top, right, bottom;
    constexpr bool contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

inline constexpr int windowWidth = 501;
inline constexpr int windowHeight = 69;

// Element codes.
inline constexpr int hitNothing = 0;
inline constexpr int hitProgramUp = 6;
inline constexpr int hitProgramDown = 7;
inline constexpr int hitChannelUp = 8;
inline constexpr int hitChannelDown = 9;
inline constexpr int hitControllerNext = 10;
inline constexpr int hitControllerPrevious = 11;
inline constexpr int hitOctaveUp = 12;
inline constexpr int hitOctaveDown = 13;
inline constexpr int hitMenu = 14;
inline constexpr int hitReset = 15;
inline constexpr int hitKey = 100;     // + note offset 0..36
inline constexpr int hitPad = 200;     // + pad 0..8
inline constexpr int hitSliderA = 300; // + position 0..31; H 400, C 500
inline constexpr int hitBar = 600;     // + height 18..62

inline constexpr int keyCount = 37;
inline constexpr int whiteKeyCount = 22;
inline constexpr int whiteKeyWidth = 16;
inline constexpr int blackSlotWidth = 8;
inline constexpr int blackSlotCount = 39;
inline constexpr int padSize = 17;
inline constexpr int barLow = 18, barHigh = 62;
inline constexpr int sliderTop = 60; // a slider's position is 60 - y

// The hit rectangles in the order they are tested.
inline constexpr Rect blackStrip{69, 28, 381, 52};
inline constexpr Rect whiteKeys{58, 28, 408, 67};
inline constexpr Rect pads{417, 9, 468, 60};
inline constexpr Rect sliders[3] = {{5, 22, 18, 68}, {22, 22, 35, 68}, {39, 22, 52, 68}};
inline constexpr Rect programUp{115, 5, 279, 13};
inline constexpr Rect programDown{115, 14, 279, 22};
inline constexpr Rect channelUp{75, 5, 109, 13};
inline constexpr Rect channelDown{75, 14, 109, 22};
inline constexpr Rect controllerNext{286, 5, 391, 13};
inline constexpr Rect controllerPrevious{286, 14, 391, 22};
inline constexpr Rect octaveUp{401, 5, 410, 21};
inline constexpr Rect octaveDown{56, 5, 66, 21};
inline constexpr Rect labels{1, 2, 54, 20};
inline constexpr Rect resetBox{477, 6, 491, 12};
inline constexpr Rect bar{477, 17, 491, 63};

// Where the text fields are drawn (their clip rectangles) and the knobs and pad grid go.
inline constexpr Rect channelField{76, 6, 96, 21};
inline constexpr Rect programField{116, 6, 266, 21};
inline constexpr Rect controllerField{287, 6, 378, 21};
inline constexpr int knobX0 = 7, knobStep = 17, knobBase = 58, knobWidth = 10, knobHeight = 5;
inline constexpr int padGridX = 418, padGridY = 10, padGridSize = 51;

constexpr int clamp(int v, int lo, int hi) {
    return v > hi ? hi : v < lo ? lo : v;
}

// The note offset of a slot of the black-key strip, or -1 where the slot has no black key.
int blackKeyOffset(int slot);
// The note offset of white key w (0..21).
int whiteKeyOffset(int w);

// The element code of a client point.
int hitTest(int x, int y);

} // namespace kxmidi::keyboard
