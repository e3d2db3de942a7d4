// BWCC: the dialog class "BorDlg", its controls, its message box and dialog calls.
#pragma once

#include "win/types.h"

namespace win {

// German buttons ("OK", "Ja", "Nein", "Abbrechen"); answers as MessageBox.
int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
int BWCCDialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc);
int BWCCDialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                       LPARAM param);
HWND BWCCCreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                           LPARAM param);

// Styles of "BorShade". Style 0 chooses by size: a line where the control is thin, else a dip
// frame.
constexpr DWORD BSS_GROUP = 1;  // sunken frame
constexpr DWORD BSS_HDIP = 2;   // horizontal dividing line, sunken
constexpr DWORD BSS_VDIP = 3;   // vertical dividing line, sunken
constexpr DWORD BSS_HBUMP = 4;  // horizontal dividing line, raised
constexpr DWORD BSS_VBUMP = 5;  // vertical dividing line, raised
constexpr DWORD BSS_RGROUP = 6; // raised frame

} // namespace win
