// The drum set-up dialog (template 110), opened from the keyboard window's menu.
#pragma once

#include <win/types.h>

namespace kxmidi {

// Its dialog procedure; the dialog finds its keyboard window's record through its owner.
// Declared weak: until the dialog is built into the library the address is null and the
// keyboard window opens nothing.
[[gnu::weak]] win::BOOL DRUMPROC(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                                 win::LPARAM lParam);

} // namespace kxmidi
