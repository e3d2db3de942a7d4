// Which element a point of the keyboard window is on, and what the computer keys and the
// window's messages mean, checked against the window's layout and the card's message formats.
#include "keyboard_keys.h"
#include "keyboard_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace kxmidi::keyboard;

struct Point {
    int x, y, code;
};

TEST(KeyboardHitTest, every_edge_of_every_rectangle) {
    const Point points[] = {
        // black-key strip: first and last slot, gaps between black keys and the E-F, B-C gaps
        {69, 28, 101},
        {76, 51, 101},
        {77, 28, 102},
        {73, 52, 100},
        {73, 27, 0},
        {68, 30, 100},
        {101, 40, 104},
        {105, 40, 104},
        {106, 40, 105},
        {165, 40, 111},
        {170, 40, 112},
        {213, 40, 116},
        {277, 40, 123},
        {325, 40, 128},
        {373, 28, 134},
        {380, 51, 134},
        {381, 40, 135},
        // white keys
        {58, 66, 100},
        {57, 40, 0},
        {407, 66, 136},
        {408, 40, 0},
        {200, 67, 0},
        // drum pads, row by row from the top left
        {417, 9, 200},
        {433, 9, 200},
        {434, 9, 201},
        {467, 9, 202},
        {440, 30, 204},
        {417, 59, 206},
        {467, 59, 208},
        {416, 9, 0},
        {468, 30, 0},
        {440, 8, 0},
        {440, 60, 0},
        // sliders: position 60 - y, clamped to 0..31
        {5, 22, 331},
        {5, 29, 331},
        {5, 30, 330},
        {5, 59, 301},
        {5, 60, 300},
        {17, 67, 300},
        {4, 40, 0},
        {18, 40, 0},
        {5, 68, 0},
        {5, 21, 0},
        {22, 50, 410},
        {34, 50, 410},
        {35, 50, 0},
        {39, 45, 515},
        {51, 45, 515},
        {52, 45, 0},
        // the field halves, with the row between them
        {115, 5, 6},
        {278, 12, 6},
        {115, 13, 0},
        {115, 14, 7},
        {278, 21, 7},
        {115, 22, 0},
        {114, 8, 0},
        {279, 8, 0},
        {115, 4, 0},
        {75, 5, 8},
        {108, 12, 8},
        {75, 14, 9},
        {108, 21, 9},
        {74, 8, 0},
        {109, 8, 0},
        {286, 5, 10},
        {390, 12, 10},
        {286, 14, 11},
        {390, 21, 11},
        {391, 10, 0},
        {285, 10, 0},
        // arrows
        {401, 5, 12},
        {409, 20, 12},
        {410, 10, 0},
        {401, 21, 0},
        {400, 10, 0},
        {401, 4, 0},
        {56, 5, 13},
        {65, 20, 13},
        {66, 10, 0},
        {55, 10, 0},
        // the labels A H C, the reset box and the controller bar
        {53, 10, 14},
        {1, 2, 14},
        {53, 19, 14},
        {0, 10, 0},
        {54, 10, 0},
        {10, 1, 0},
        {5, 20, 0},
        {477, 6, 15},
        {490, 11, 15},
        {491, 8, 0},
        {477, 12, 0},
        {477, 5, 0},
        {477, 17, 618},
        {490, 62, 662},
        {480, 40, 640},
        {477, 16, 0},
        {477, 63, 0},
        {491, 30, 0},
        {476, 30, 0},
    };
    for (const Point& p : points)
        EXPECT_EQ(hitTest(p.x, p.y), p.code) << p.x << ", " << p.y;
}

TEST(KeyboardHitTest, the_keys_play_three_octaves_c_to_c) {
    const std::vector<int> white = {0,  2,  4,  5,  7,  9,  11, 12, 14, 16, 17,
                                    19, 21, 23, 24, 26, 28, 29, 31, 33, 35, 36};
    for (int w = 0; w < 22; ++w)
        EXPECT_EQ(hitTest(58 + 16 * w + 8, 60), 100 + white[w]) << "white key " << w;

    const int blackSlots[] = {0, 2, 6, 8, 10, 14, 16, 20, 22, 24, 28, 30, 34, 36, 38};
    const int black[] = {1, 3, 6, 8, 10, 13, 15, 18, 20, 22, 25, 27, 30, 32, 34};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(hitTest(69 + 8 * blackSlots[i] + 4, 40), 100 + black[i])
            << "slot " << blackSlots[i];
}

TEST(KeyboardKeys, the_german_layout_and_the_function_keys) {
    struct Case {
        win::UINT key;
        KeyMeaning meaning;
    };
    const auto note = [](int offset) { return KeyMeaning{KeyKind::Note, offset}; };
    const Case cases[] = {
        {226, note(0)},
        {'A', note(1)},
        {'Y', note(2)},
        {'S', note(3)},
        {'X', note(4)},
        {'C', note(5)},
        {'F', note(6)},
        {'V', note(7)},
        {'G', note(8)},
        {'B', note(9)},
        {'H', note(10)},
        {'N', note(11)},
        {'M', note(12)},
        {'K', note(13)},
        {188, note(14)},
        {'L', note(15)},
        {190, note(16)},
        {189, note(17)},
        {'Q', note(17)},
        {'2', note(18)},
        {222, note(18)},
        {'W', note(19)},
        {'3', note(20)},
        {'E', note(21)},
        {'4', note(22)},
        {'R', note(23)},
        {'T', note(24)},
        {'6', note(25)},
        {'Z', note(26)},
        {'7', note(27)},
        {'U', note(28)},
        {'I', note(29)},
        {'9', note(30)},
        {'O', note(31)},
        {'0', note(32)},
        {'P', note(33)},
        {219, note(34)},
        {186, note(35)},
        {187, note(36)},
        {112, {KeyKind::Pad, 0}},
        {116, {KeyKind::Pad, 4}},
        {120, {KeyKind::Pad, 8}},
        {33, {KeyKind::Action, 0}},
        {34, {KeyKind::Action, 1}},
        {38, {KeyKind::Action, 2}},
        {40, {KeyKind::Action, 3}},
        {39, {KeyKind::Action, 6}},
        {37, {KeyKind::Action, 7}},
        {32, {KeyKind::Hold, 0}},
        // keys with no meaning
        {'D', {}},
        {'J', {}},
        {'1', {}},
        {'5', {}},
        {'8', {}},
        {111, {}},
        {121, {}},
        {27, {}},
        {13, {}},
        {36, {}},
    };
    for (const Case& c : cases) {
        const KeyMeaning m = keyMeaning(c.key);
        EXPECT_TRUE(m == c.meaning) << "key " << c.key << " gives kind " << static_cast<int>(m.kind)
                                    << " value " << m.value;
    }
}

TEST(KeyboardMessages, notes_above_127_are_not_played) {
    struct Case {
        int offset, octave, note;
    };
    for (const Case c :
         {Case{0, 3, 36}, Case{36, 3, 72}, Case{0, 0, 0}, Case{31, 8, 127}, Case{32, 8, -1},
          Case{36, 8, -1}, Case{7, 10, 127}, Case{8, 10, -1}, Case{36, 10, -1}})
        EXPECT_EQ(noteNumber(c.offset, c.octave), c.note) << c.offset << " at octave " << c.octave;
}

TEST(KeyboardMessages, controller_messages_on_a_channel) {
    struct Case {
        int ctrlSel, ch, v;
        ShortMessage m;
    };
    const Case cases[] = {
        {0, 0, 64, {0xE0, 0, 64}},   {1, 3, 5, {0xB3, 1, 5}},      {2, 15, 90, {0xDF, 90, 0}},
        {3, 9, 100, {0xB9, 7, 100}}, {4, 1, 127, {0xB1, 11, 127}}, {5, 2, 0, {0xB2, 10, 0}},
        {6, 4, 1, {0xB4, 64, 64}},   {6, 4, 0, {0xB4, 64, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(controllerMessage(c.ctrlSel, c.ch, c.v) == c.m) << c.ctrlSel;
}

TEST(KeyboardMessages, master_messages_carry_the_roland_checksum) {
    using Bytes = std::array<win::BYTE, 11>;
    struct Case {
        int slider, level;
        Bytes bytes;
    };
    const Case cases[] = {
        {0, 31, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x04, 0x7C, 0x40, 0xF7}},
        {0, 0, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x04, 0x00, 0x3C, 0xF7}},
        {0, 15, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x04, 0x3C, 0x00, 0xF7}},
        {1, 16, {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x01, 0x40, 0x3F, 0xF7}},
        {1, 31, {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x01, 0x7C, 0x03, 0xF7}},
        {2, 16, {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x05, 0x40, 0x3B, 0xF7}},
        {2, 31, {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x05, 0x7C, 0x7F, 0xF7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(masterMessage(c.slider, c.level), c.bytes) << c.slider << "/" << c.level;
}

} // namespace
