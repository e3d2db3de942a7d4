// The drum set-up dialog as a table in dialog units, and the drum names of its name list;
// registered under the library's instance at load.
#pragma once

#include "drum_dialog.h"

#include <win/bwcc.h>
#include <win/dialog_template.h>
#include <win/kernel.h>
#include <win/user.h>

namespace kxmidi {

namespace drum_layout {

using namespace win;

constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Unsorted: the entry index is the channel, the pad or the note.
constexpr DWORD listStyle = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD labelStyle = WS_VISIBLE;

inline constexpr DialogItem items[] = {
    {"BorStatic", "Schlagzeugkanal:", -1, labelStyle, 14, 15, 62, 9},
    {"COMBOBOX", "", drumChannelList, listStyle, 80, 13, 40, 90},
    {"BorShade", "", -1, WS_VISIBLE | BSS_GROUP, 6, 6, 140, 44},
    {"BorCheck", "VAV-10 Soundkarte", cardCheck, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 14, 32,
     100, 10},
    {"BorShade", "", -1, WS_VISIBLE | BSS_HDIP, 0, 56, 152, 2},
    {"BorStatic", "Schlagzeug:", -1, labelStyle, 14, 64, 62, 9},
    {"COMBOBOX", "", padList, listStyle, 14, 75, 28, 90},
    {"COMBOBOX", "", noteNumberList, listStyle, 48, 75, 98, 90},
    {"COMBOBOX", "", noteNameList, listStyle, 48, 75, 98, 90},
    {"BorBtn", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 22, 98, 40, 16},
    {"BorBtn", "Abbruch", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 90, 98, 40, 16},
};

} // namespace drum_layout

inline constexpr win::DialogTemplate drumTemplate{.id = drumDialog,
                                                  .style = drum_layout::dialogStyle,
                                                  .x = 20,
                                                  .y = 20,
                                                  .cx = 152,
                                                  .cy = 122,
                                                  .className = "BorDlg",
                                                  .caption = "Schlagzeug Set-Up",
                                                  .fontFace = nullptr,
                                                  .pointSize = 0,
                                                  .items = drum_layout::items};

// Generated from resources/drum_notes.txt, which the setup editor shares: notes 27..88.
extern const win::StringResource drumNames[lastNamedNote - firstNamedNote + 2];

// The template and strings 27..88, the drum instruments by note.
void registerDrumDialog(win::HINSTANCE instance);

} // namespace kxmidi
