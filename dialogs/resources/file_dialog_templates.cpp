// The layouts of the file dialog 900 and the directory dialog 901.
#include "resources/file_dialog_templates.h"

#include "ids.h"

#include <win/bwcc.h>
#include <win/user.h>

namespace kxdialog {
namespace {

using namespace win;

constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD label = WS_VISIBLE;
constexpr DWORD pathStyle = WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
// Letters as typed: forced to lower case, a name would miss its file on a disk that tells cases
// apart.
constexpr DWORD nameStyle = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD dropList = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr DWORD listStyle =
    WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY;
constexpr DWORD frame = WS_VISIBLE | BSS_GROUP;

constexpr DialogItem fileItems[] = {
    {"STATIC", "Dateiname:", -1, label, 10, 9, 40, 8},
    {"EDIT", "", idName, nameStyle, 52, 7, 120, 12},
    {"STATIC", "Dateityp:", -1, label, 10, 23, 40, 8},
    {"COMBOBOX", "", idTypes, dropList, 52, 21, 120, 64},
    {"STATIC", "Pfad:", -1, label, 10, 37, 40, 8},
    {"STATIC", "", idPath, pathStyle, 52, 37, 120, 8},
    {"BorShade", "", -1, frame, 4, 3, 174, 45},
    {"STATIC", "Dateien:", -1, label, 10, 55, 70, 8},
    {"LISTBOX", "", idFiles, listStyle, 10, 65, 72, 94},
    {"BorShade", "", -1, frame, 4, 51, 84, 113},
    {"STATIC", "Verzeichnisse:", -1, label, 100, 55, 70, 8},
    {"LISTBOX", "", idDirs, listStyle, 100, 65, 72, 62},
    {"BorShade", "", idDriveFrame, frame, 94, 51, 84, 113},
    {"BorStatic", "Laufwerk:", -1, label, 100, 132, 60, 8},
    {"COMBOBOX", "", idDrives, dropList, 100, 143, 72, 70},
    {"BorShade", "", -1, WS_VISIBLE | BSS_HDIP, 0, 168, 182, 2},
    {"BorBtn", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 30, 172, 48, 16},
    {"BorBtn", "Abbruch", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 104, 172, 48, 16},
};

constexpr DialogItem dirItems[] = {
    {"BorShade", "", -1, frame, 4, 3, 110, 45},
    {"EDIT", "", idName, nameStyle, 10, 30, 98, 12},
    {"STATIC", "Verzeichnisname:", -1, label, 10, 8, 98, 8},
    {"STATIC", "", idPath, pathStyle, 10, 18, 98, 8},
    {"BorShade", "", -1, frame, 4, 51, 110, 107},
    {"LISTBOX", "", idDirs, listStyle, 10, 65, 98, 58},
    {"BorStatic", "Laufwerk:", -1, label, 10, 128, 60, 8},
    {"COMBOBOX", "", idDrives, dropList, 10, 139, 98, 70},
    {"STATIC", "Verzeichnisse:", -1, label, 10, 55, 98, 8},
    {"BorBtn", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 8, 165, 46, 16},
    {"BorBtn", "Abbruch", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 64, 165, 46, 16},
    {"BorShade", "", -1, WS_VISIBLE | BSS_HDIP, 0, 161, 118, 2},
};

} // namespace

const DialogTemplate fileDialogTemplate{fileDialogId, dialogStyle, 20,      20, 182,      192,
                                        "BorDlg",     "Datei",     "Arial", 8,  fileItems};
const DialogTemplate dirDialogTemplate{dirDialogId, dialogStyle,   40,      30, 118,     184,
                                       "BorDlg",    "Verzeichnis", "Arial", 8,  dirItems};

void registerFileDialogTemplates(HINSTANCE instance) {
    registerDialog(instance, fileDialogTemplate);
    registerDialog(instance, dirDialogTemplate);
}

} // namespace kxdialog
