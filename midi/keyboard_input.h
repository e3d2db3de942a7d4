// What the keyboard window's mouse clicks, drags and keys play and send.
#pragma once

#include "keyboard_state.h"

#include "kxmidi/keyboard.h"

#include <win/types.h>

namespace kxmidi {

// Mouse, key and timer messages; false for a message that is none of these.
bool keyInput(KeyboardShared& shared, keyWindow_tag* k, win::UINT message, win::WPARAM wParam,
              win::LPARAM lParam);

} // namespace kxmidi
