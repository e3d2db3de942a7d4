// What the keyboard window's painting, commands and input share inside the library.
#pragma once

#include "kxmidi/export.h"
#include "kxmidi/keyboard.h"

#include <win/types.h>

#include <string>

namespace kxmidi {

// Every keyboard window's record, newest first.
extern keyWindow_tag* keyWindows;
// The font of the three text fields, made when the first keyboard window opens and kept.
extern win::HFONT keyFont;

// Input state shared by all keyboard windows.
extern int heldKeys;       // note keys of the computer keyboard held down
extern int pressedElement; // element of the current mouse press, 0 when none
extern int repeatDelay;    // timer ticks still to wait before auto-repeat
extern win::DWORD lastDragTime;

inline constexpr int masterChannel = 16;

keyWindow_tag* findKeyWindow(win::HWND window);

// The texts of the three fields as drawn, spaces around them included. Exported for the tests.
KXMIDI_EXPORT std::string channelFieldText(const keyWindow_tag* k);
KXMIDI_EXPORT std::string programFieldText(const keyWindow_tag* k);
KXMIDI_EXPORT std::string controllerFieldText(const keyWindow_tag* k);

void drawChannelField(keyWindow_tag* k, win::HDC dc);
void drawProgramField(keyWindow_tag* k, win::HDC dc);
void drawControllerField(keyWindow_tag* k, win::HDC dc);
// Puts the knob of slider i (0 A, 1 H, 2 C) from one position to another on the screen.
void moveKnob(keyWindow_tag* k, int slider, int from, int to);
void showKeyMenu(keyWindow_tag* k);

// Mouse, key and timer messages; false for a message that is none of these.
bool keyInput(keyWindow_tag* k, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// The keyboard's pictures and field font, made on the first call and kept until the library
// is unloaded.
void prepareKeyboard();

} // namespace kxmidi
