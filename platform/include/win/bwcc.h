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

} // namespace win
