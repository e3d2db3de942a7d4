// What the keyboard window shows: its picture, the three text fields, the knobs and its menu.
#pragma once

#include "keyboard_state.h"

#include "kxmidi/export.h"
#include "kxmidi/keyboard.h"

#include <win/types.h>

#include <string>

namespace kxmidi {

// The texts of the three fields as drawn, spaces around them included. Exported for the tests.
KXMIDI_EXPORT std::string channelFieldText(const keyWindow_tag* k);
KXMIDI_EXPORT std::string programFieldText(const keyWindow_tag* k);
KXMIDI_EXPORT std::string controllerFieldText(const keyWindow_tag* k);

void paintKeyboard(keyWindow_tag* k, win::HFONT fieldFont);
void drawChannelField(keyWindow_tag* k, win::HDC dc, win::HFONT fieldFont);
void drawProgramField(keyWindow_tag* k, win::HDC dc, win::HFONT fieldFont);
void drawControllerField(keyWindow_tag* k, win::HDC dc, win::HFONT fieldFont);
// Puts the knob of slider i (0 A, 1 H, 2 C) from one position to another on the screen.
void moveKnob(keyWindow_tag* k, int slider, int from, int to);
void showKeyMenu(keyWindow_tag* k);

// The keyboard's pictures, made on the first call and kept until the library is unloaded; the
// fields' font is made into `shared` then.
void prepareKeyboard(KeyboardShared& shared);

} // namespace kxmidi
