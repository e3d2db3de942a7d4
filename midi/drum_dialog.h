// The drum set-up dialog (template 110), opened from the keyboard window's menu.
#pragma once

#include <win/types.h>

namespace kxmidi {

inline constexpr win::UINT drumDialog = 110;

// Its controls.
inline constexpr int drumChannelList = 200; // "1" .. "16"
inline constexpr int cardCheck = 201;       // "VAV-10 Soundkarte"
inline constexpr int padList = 202;         // "1" .. "9"
inline constexpr int noteNumberList = 203;  // "1" .. "128", entry = note
inline constexpr int noteNameList = 205;    // the drum names, entry = note - 27

// The notes the name list covers, and the string id of each name: the note itself.
inline constexpr int firstNamedNote = 27;
inline constexpr int lastNamedNote = 87;

// Its dialog procedure; the dialog finds its keyboard window's record through its owner.
win::BOOL DRUMPROC(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

} // namespace kxmidi
