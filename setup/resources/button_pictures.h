// The pictures of the main window's bitmap buttons and of the parameter dialogs' send button,
// drawn in code from their labels the first time a button shows one.
#pragma once

#include <win/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvialst {

struct ButtonLabel {
    int id;
    const char* label;
    int width;
    int height;
};

// Every button of the main window, with its label and size; and button 500 of the dialogs.
const std::vector<ButtonLabel>& buttonLabels();
inline constexpr int dialogSendButton = 500;
// Button 500 is 25 x 16 dialog units, 50 x 30 or 32 pixels with the dialogs' font; its picture has
// the smaller size, so it shows whole, its label and arrow clear of its edges.
inline constexpr ButtonLabel sendButtonLabel{dialogSendButton, "Senden", 50, 30};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // row by row from the top, 0xAARRGGBB
};

enum class ButtonState { normal, pressed, focused };

// The label as the picture shows it, without the "&" that marks its hot key.
std::string shownLabel(const char* label);
// The hot key's letter, lower case: the one after "&"; 0 for a label without one.
char hotKeyOf(const ButtonLabel& button);
// The shown label split into the lines that fit the width: as many words per line as fit, at
// most two.
std::vector<std::string> labelLines(const std::string& label, int width);
// Width in pixels of a text in the pictures' own lettering.
int letteringWidth(const std::string& text);
Picture buttonPicture(const ButtonLabel& button, ButtonState state, bool arrow = false);

// Registers bitmaps 1000 + id and 3000 + id of every button, and 1500, 3500, 5500, each drawn
// when it is first used.
void registerButtonPictures(win::HINSTANCE instance);

// Icon 1 of the program, 32 x 32.
inline constexpr int programIconId = 1;
inline constexpr int programIconSize = 32;
std::vector<std::uint32_t> programIconPixels();
void registerProgramIcon(win::HINSTANCE instance);

} // namespace orvialst
