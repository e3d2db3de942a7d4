// The choice dialogs of device set-up, templates 100 (one list) and 101 (input and output), as
// tables in dialog units; registered under the library's instance at load.
#pragma once

#include "setup_dialog.h"

#include <win/bwcc.h>
#include <win/dialog_template.h>
#include <win/user.h>

namespace kxmidi {

namespace setup_layout {

using namespace win;

constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Unsorted, so that entry k + 1 stays device id k.
constexpr DWORD listStyle = WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;
constexpr DWORD okStyle = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD cancelStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD shadeStyle = WS_VISIBLE | BSS_HDIP;
constexpr DWORD labelStyle = WS_VISIBLE;

inline constexpr DialogItem oneListItems[] = {
    {"LISTBOX", "", firstList, listStyle, 8, 8, 124, 80},
    {"BorShade", "", -1, shadeStyle, 0, 94, 140, 2},
    {"BorBtn", "OK", IDOK, okStyle, 22, 101, 40, 16},
    {"BorBtn", "Abbruch", IDCANCEL, cancelStyle, 78, 101, 40, 16},
};

inline constexpr DialogItem twoListItems[] = {
    {"BorStatic", "Midi In", -1, labelStyle, 8, 6, 116, 9},
    {"LISTBOX", "", firstList, listStyle, 8, 16, 116, 80},
    {"BorStatic", "Midi Out", -1, labelStyle, 132, 6, 116, 9},
    {"LISTBOX", "", outputList, listStyle, 132, 16, 116, 80},
    {"BorShade", "", -1, shadeStyle, 0, 102, 256, 2},
    {"BorBtn", "OK", IDOK, okStyle, 78, 109, 40, 16},
    {"BorBtn", "Abbruch", IDCANCEL, cancelStyle, 138, 109, 40, 16},
};

} // namespace setup_layout

inline constexpr win::DialogTemplate oneListTemplate{.id = oneListDialog,
                                                     .style = setup_layout::dialogStyle,
                                                     .x = 20,
                                                     .y = 20,
                                                     .cx = 140,
                                                     .cy = 124,
                                                     .className = "BorDlg",
                                                     .caption = "Midi Set-Up",
                                                     .fontFace = "Arial",
                                                     .pointSize = 10,
                                                     .items = setup_layout::oneListItems};

inline constexpr win::DialogTemplate twoListTemplate{.id = twoListDialog,
                                                     .style = setup_layout::dialogStyle,
                                                     .x = 20,
                                                     .y = 20,
                                                     .cx = 256,
                                                     .cy = 132,
                                                     .className = "BorDlg",
                                                     .caption = "Midi Set-Up",
                                                     .fontFace = "Arial",
                                                     .pointSize = 10,
                                                     .items = setup_layout::twoListItems};

void registerSetupDialogs(win::HINSTANCE instance);

} // namespace kxmidi
