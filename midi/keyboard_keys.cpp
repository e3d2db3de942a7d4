// The computer keys' meaning to the keyboard window, and the messages the window builds.
#include "keyboard_keys.h"

#include "data_set.h"

namespace kxmidi::keyboard {

namespace {

struct NoteKey {
    win::UINT key;
    int offset;
};

// The German layout: the lower row plays the first octave, the home row its black keys, the
// number row the black keys of the upper octave and the top row its white keys.
constexpr NoteKey noteKeys[] = {
    {226, 0},  {'A', 1},  {'Y', 2},  {'S', 3},  {'X', 4},  {'C', 5},  {'F', 6},  {'V', 7},
    {'G', 8},  {'B', 9},  {'H', 10}, {'N', 11}, {'M', 12}, {'K', 13}, {188, 14}, {'L', 15},
    {190, 16}, {189, 17}, {'Q', 17}, {'2', 18}, {222, 18}, {'W', 19}, {'3', 20}, {'E', 21},
    {'4', 22}, {'R', 23}, {'T', 24}, {'6', 25}, {'Z', 26}, {'7', 27}, {'U', 28}, {'I', 29},
    {'9', 30}, {'O', 31}, {'0', 32}, {'P', 33}, {219, 34}, {186, 35}, {187, 36},
};

struct ActionKey {
    win::UINT key;
    int action;
};

constexpr ActionKey actionKeys[] = {{33, 0}, {34, 1}, {38, 2}, {40, 3}, {39, 6}, {37, 7}};

constexpr win::UINT keyF1 = 112, keyF9 = 120, keySpace = 32;

} // namespace

KeyMeaning keyMeaning(win::UINT virtualKey) {
    for (const NoteKey& k : noteKeys) {
        if (k.key == virtualKey) return {KeyKind::Note, k.offset};
    }
    if (virtualKey >= keyF1 && virtualKey <= keyF9) return {KeyKind::Pad, virtualKey - keyF1};
    for (const ActionKey& k : actionKeys) {
        if (k.key == virtualKey) return {KeyKind::Action, k.action};
    }
    if (virtualKey == keySpace) return {KeyKind::Hold, 0};
    return {};
}

int noteNumber(int offset, int octave) {
    const int note = offset + 12 * octave;
    return note <= 127 ? note : -1;
}

ShortMessage controllerMessage(int ctrlSel, int ch, int v) {
    const auto c = static_cast<win::BYTE>(ch);
    const auto value = static_cast<win::BYTE>(v);
    switch (ctrlSel) {
    case 0:
        return {static_cast<win::BYTE>(0xE0 + c), 0, value};
    case 1:
        return {static_cast<win::BYTE>(0xB0 + c), 1, value};
    case 2:
        return {static_cast<win::BYTE>(0xD0 + c), value, 0};
    case 3:
        return {static_cast<win::BYTE>(0xB0 + c), 7, value};
    case 4:
        return {static_cast<win::BYTE>(0xB0 + c), 11, value};
    case 5:
        return {static_cast<win::BYTE>(0xB0 + c), 10, value};
    default:
        return {static_cast<win::BYTE>(0xB0 + c), 64, static_cast<win::BYTE>(64 * v)};
    }
}

std::array<win::BYTE, 11> masterMessage(int slider, int level) {
    // A is the GS master volume; H and C are the card's own master reverb and chorus levels.
    std::array<win::BYTE, 11> m = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x04, 0, 0, 0xF7};
    if (slider == 1 || slider == 2) {
        m[3] = 0x56;
        m[5] = 0x00;
        m[7] = slider == 1 ? 0x01 : 0x05;
    }
    m[8] = static_cast<win::BYTE>(4 * level);
    m[9] = orvgs::dataSetChecksum(&m[5], &m[9]);
    return m;
}

} // namespace kxmidi::keyboard
