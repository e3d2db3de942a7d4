// Dialog templates: the dialog resources of a deliverable, written as static tables.
//
// A table reads like the resource script it stands for:
//
//     constexpr win::DialogItem setupItems[] = {
//         {"LISTBOX", "", 200, WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 8, 8, 120, 60},
//         {"BorBtn", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 8, 76, 32, 20},
//     };
//     constexpr win::DialogTemplate setupDialog{100, WS_POPUP | WS_CAPTION, 20, 20, 136, 102,
//                                               "BorDlg", "Midi Set-Up", "Arial", 10, setupItems};
//
// Styles are taken as they stand, as in a compiled resource: a control without WS_VISIBLE starts
// hidden (WS_CHILD is implied). A modeless dialog shows itself only when its style has WS_VISIBLE;
// a modal one always shows.
#pragma once

#include "win/types.h"

#include <span>
#include <string>
#include <vector>

namespace win {

struct DialogItem {
    const char* className; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR",
                           // "BorBtn", "BorCheck", "BorRadio", "BorShade", "BorStatic", or a
                           // class the program registered
    const char* text;
    int id; // statics may all share 0 or -1
    DWORD style;
    int x, y, cx, cy; // dialog units; a combo box's cy includes its dropped-down list
};

struct DialogTemplate {
    UINT id;
    DWORD style;
    int x, y, cx, cy;      // dialog units; x and y from the owner's client area
    const char* className; // "BorDlg", or nullptr for the plain dialog class
    const char* caption;   // nullptr for none
    const char* fontFace;  // nullptr: the system font, whose base units are GetDialogBaseUnits'
    int pointSize;         // of fontFace
    std::span<const DialogItem> items;
};

// Registers a template under a deliverable's instance, for MAKEINTRESOURCE(id) (or "#id") in
// CreateDialogParam and DialogBoxParam. The table must outlive its use: keep it static.
void registerDialog(HINSTANCE instance, const DialogTemplate& dialog);

// What is wrong with a template, one sentence each; empty when it is sound. It reports control
// ids used twice (0 and -1 may repeat), more than one default button, controls without a class
// and controls reaching outside the dialog (for a combo box only its top edge, its list may hang
// out).
std::vector<std::string> validateDialog(const DialogTemplate& dialog);

} // namespace win
