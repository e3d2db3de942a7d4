// The state all keyboard windows of the library share: the fields' font and the input in progress.
#pragma once

#include <win/types.h>

namespace kxmidi {

inline constexpr int masterChannel = 16;

// One record for the whole library, owned by the keyboard window's code and handed to what
// reads or changes it; a press or a held key belongs to no one window.
struct KeyboardShared {
    win::HFONT fieldFont = 0;    // the three text fields' font, made with the first window, kept
    int heldKeys = 0;            // note keys of the computer keyboard held down
    int pressedElement = 0;      // element of the current mouse press, 0 when none
    int repeatDelay = 0;         // timer ticks still to wait before auto-repeat
    win::DWORD lastDragTime = 0; // system time of the last controller-bar message
};

} // namespace kxmidi
