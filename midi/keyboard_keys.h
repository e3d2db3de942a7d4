// What a key of the computer keyboard means to the keyboard window, and the MIDI messages the
// window builds: note numbers, controller messages, kit programs and the master messages.
#pragma once

#include <win/types.h>

#include <array>

namespace kxmidi::keyboard {

enum class KeyKind { None, Note, Pad, Action, Hold };

struct KeyMeaning {
    KeyKind kind = KeyKind::None;
    int value = 0; // note offset 0..36, pad 0..8 or action 0..7
    bool operator==(const KeyMeaning&) const = default;
};

KeyMeaning keyMeaning(win::UINT virtualKey);

// The note a key plays at an octave, or -1 where it would leave the MIDI range: above 127 the
// note byte would turn into a status byte.
int noteNumber(int offset, int octave);

struct ShortMessage {
    win::BYTE status, data1, data2;
    bool operator==(const ShortMessage&) const = default;
};

inline constexpr int controllerCount = 7;
inline constexpr int holdController = 6;
inline constexpr int controllerDefaults[controllerCount] = {64, 0, 0, 100, 127, 64, 0};

// The message of controller ctrlSel (Pitch ... Halten) with value v on channel ch; for Halten v
// is the hold state 0 or 1.
ShortMessage controllerMessage(int ctrlSel, int ch, int v);

inline constexpr int kitCount = 6;
inline constexpr win::BYTE kitPrograms[kitCount] = {0, 16, 24, 25, 40, 48};

// The master message of slider 0 (A), 1 (H) or 2 (C) at a level 0..31.
std::array<win::BYTE, 11> masterMessage(int slider, int level);

} // namespace kxmidi::keyboard
