// The instrument's picture shows each element where a click on it lands.
#include "keyboard_layout.h"
#include "resources/keyboard_pictures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace kxmidi::keyboard;

bool isBlackKey(int code) {
    static const std::set<int> black = {1, 3, 6, 8, 10, 13, 15, 18, 20, 22, 25, 27, 30, 32, 34};
    return code >= hitKey && code < hitKey + keyCount && black.count(code - hitKey) != 0;
}

bool dark(std::uint32_t argb) {
    return ((argb >> 16) & 0xFF) < 0x50 && ((argb >> 8) & 0xFF) < 0x50 && (argb & 0xFF) < 0x50;
}

TEST(KeyboardPicture, black_keys_are_drawn_exactly_where_the_strip_plays_them) {
    const Picture p = keyboardPicture();
    ASSERT_EQ(p.width, 501);
    ASSERT_EQ(p.height, 69);
    for (int y : {blackStrip.top, 38, blackStrip.bottom - 5}) {
        for (int x = whiteKeys.left; x < whiteKeys.right; ++x) {
            const int code = hitTest(x, y);
            if (isBlackKey(code)) {
                EXPECT_TRUE(dark(p.at(x, y))) << x << ", " << y << " plays a black key";
            } else if (p.at(x, y) != 0xFF5A5650) { // the line between two white keys
                EXPECT_EQ(p.at(x, y), whiteKeyColour) << x << ", " << y << " plays a white key";
            }
        }
    }
    // below the strip only white keys, one line between each two
    for (int x = whiteKeys.left; x < whiteKeys.right; ++x) {
        const bool line = (x - whiteKeys.left) % whiteKeyWidth == whiteKeyWidth - 1;
        EXPECT_EQ(p.at(x, 55) == whiteKeyColour, !line) << x;
    }
}

TEST(KeyboardPicture, fields_are_teal_and_the_labels_and_pads_are_drawn) {
    const Picture p = keyboardPicture();
    for (const Rect& r : {channelField, programField, controllerField})
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_EQ(p.at(x, y), fieldColour) << x << ", " << y;
    // a letter above each slider, inside the label area
    for (int i = 0; i < 3; ++i) {
        int lit = 0;
        for (int y = labels.top; y < labels.bottom; ++y)
            for (int x = sliders[i].left; x < sliders[i].right; ++x)
                lit += !dark(p.at(x, y));
        EXPECT_GT(lit, 8) << "letter " << i;
    }
    // the pad's centre and the nine small pads sit on the hit grid's cells
    EXPECT_FALSE(dark(p.at(442, 27)));
    const Picture nine = padsPicture();
    ASSERT_EQ(nine.width, 51);
    for (int pad = 0; pad < 9; ++pad) {
        const int x = pads.left + padSize * (pad % 3) + 8, y = pads.top + padSize * (pad / 3) + 8;
        ASSERT_EQ(hitTest(x, y), hitPad + pad);
        EXPECT_NE(nine.at(x - padGridX, y - padGridY), nine.at(0, 0)) << "pad " << pad;
    }
}

TEST(KeyboardPicture, an_empty_track_piece_matches_the_track_under_every_knob_position) {
    const Picture p = keyboardPicture();
    const Picture piece = trackPicture();
    for (int i = 0; i < 3; ++i)
        for (int level = 0; level < 32; ++level)
            for (int y = 0; y < knobHeight; ++y)
                for (int x = 0; x < knobWidth; ++x)
                    ASSERT_EQ(p.at(knobX0 + knobStep * i + x, knobBase - level + y), piece.at(x, y))
                        << "slider " << i << " level " << level;
}

} // namespace
