// The layouts of the open dialog 123 and the save dialog 133.
#include "resources/file_dialogs.h"

#include <win/bwcc.h>
#include <win/user.h>

namespace orvialst {

using namespace win;

namespace {

constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD labelStyle = WS_VISIBLE;
constexpr DWORD checkStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD radioStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;

// The part both dialogs share: name, path, list and kind boxes.
#define NAME_PATH_LIST_KINDS                                                                       \
    DialogItem{"BorStatic", "Datei:", -1, labelStyle, 6, 7, 24, 9},                                \
        DialogItem{"EDIT", "", 120, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,          \
                   32,     5,  125, 12},                                                           \
        DialogItem{"BorStatic", "Pfad:", -1, labelStyle, 6, 21, 24, 9},                            \
        DialogItem{"BorStatic", "", 121, labelStyle, 32, 21, 125, 9},                              \
        DialogItem{                                                                                \
            "LISTBOX", "",                                                                         \
            115,       WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_SORT | LBS_NOTIFY,   \
            6,         33,                                                                         \
            90,        98},                                                                        \
        DialogItem{"BorShade", "", -1, WS_VISIBLE | BSS_GROUP | WS_GROUP, 102, 33, 55, 98},        \
        DialogItem{"BorCheck", "Kanal", 100, checkStyle | WS_GROUP, 107, 40, 46, 10},              \
        DialogItem{"BorCheck", "Schlagzeug", 101, checkStyle, 107, 55, 46, 10},                    \
        DialogItem{"BorCheck", "Kanäle", 102, checkStyle, 107, 70, 46, 10},                        \
        DialogItem{"BorCheck", "Stimmen", 103, checkStyle, 107, 85, 46, 10},                       \
        DialogItem{"BorCheck", "Hall", 104, checkStyle, 107, 100, 46, 10}, DialogItem {            \
        "BorCheck", "Chorus", 105, checkStyle, 107, 115, 46, 10                                    \
    }

#define OK_CANCEL(y)                                                                               \
    DialogItem{"BorBtn", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,        \
               36,       y,    38,   20},                                                          \
        DialogItem {                                                                               \
        "BorBtn", "Abbruch", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 89, y, 38, 20      \
    }

constexpr DialogItem openItems[] = {
    NAME_PATH_LIST_KINDS,
    OK_CANCEL(139),
};

// Each radio group starts at a WS_GROUP item and ends at the next, so a click in one group never
// moves the other.
constexpr DialogItem saveItems[] = {
    NAME_PATH_LIST_KINDS,
    {"BorShade", "", -1, WS_VISIBLE | BSS_GROUP | WS_GROUP, 6, 136, 66, 42},
    {"BorRadio", "Orvial Set-Up", 125, radioStyle | WS_GROUP, 10, 141, 60, 10},
    {"BorRadio", "Midi", 126, radioStyle, 10, 153, 60, 10},
    {"BorRadio", "SysEx", 128, radioStyle, 10, 165, 60, 10},
    {"BorShade", "", -1, WS_VISIBLE | BSS_GROUP | WS_GROUP, 78, 136, 79, 42},
    {"BorRadio", "Sys-Ex / Controller", 123, radioStyle | WS_GROUP, 82, 141, 73, 10},
    {"BorRadio", "nur Sys-Ex", 122, radioStyle, 82, 153, 73, 10},
    {"BorRadio", "nur Controller", 124, radioStyle, 82, 165, 73, 10},
    OK_CANCEL(183),
};

constexpr DialogTemplate openTemplate{123,      dialogStyle, 30,      20, 163,      165,
                                      "BorDlg", "Öffnen",    "Arial", 10, openItems};
constexpr DialogTemplate saveTemplate{133,      dialogStyle, 30,      20, 163,      208,
                                      "BorDlg", "Speichern", "Arial", 10, saveItems};

} // namespace

const DialogTemplate& openDialogTemplate() {
    return openTemplate;
}
const DialogTemplate& saveDialogTemplate() {
    return saveTemplate;
}

void registerFileDialogs(HINSTANCE instance) {
    registerDialog(instance, openTemplate);
    registerDialog(instance, saveTemplate);
}

} // namespace orvialst
