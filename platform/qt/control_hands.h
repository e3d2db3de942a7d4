// What a user does to the controls, as the controls themselves carry it out: the Qt widgets call
// these on real input and the testing part's hands call them directly.
#pragma once

#include "win/types.h"

#include <string>

namespace win::detail {

void userEditText(HWND edit, const std::string& text); // replaces the text; EN_UPDATE, EN_CHANGE
void userClickButton(HWND button);                     // BUTTON, BorCheck, BorRadio, BorBtn
void userSelectComboItem(HWND combo, int index);       // CBN_SELCHANGE when it changes
void userEditComboText(HWND combo, const std::string& text); // CBS_DROPDOWN's edit
void userClickSpin(HWND scrollBar, bool up); // one arrow: the line code, then SB_ENDSCROLL

// Which of the above a window's class takes.
enum class ControlKind { Other, Edit, Button, BorBtn, ComboBox, ListBox, ScrollBar, Static };
ControlKind controlKindOf(HWND hwnd);

} // namespace win::detail
