// The dialog manager's inside: what the controls, the back-end and the testing part need of it.
#pragma once

#include "core/window_table.h"
#include "win/dialog_template.h"

namespace win::detail {

// The state of a dialog window (classes "BorDlg" and the plain dialog class).
struct DialogState : ControlState {
    const DialogTemplate* dialogTemplate = nullptr;
    HFONT font = 0; // 0: the system font
    int baseX = 8;  // base units of the dialog's font, in pixels
    int baseY = 16;
    HWND focusOnShow = 0; // the control that gets the focus when the dialog shows
};

// The font of the message boxes, and of the texts of a dialog whose template names none.
inline constexpr const char* sharedDialogFace = "Arial";
inline constexpr int sharedDialogPoints = 10;

const DialogTemplate* findDialogTemplate(HINSTANCE instance, LPCSTR name);
DialogState* dialogStateOf(HWND hwnd); // nullptr when hwnd is no dialog
// Registers the plain dialog class and "BorDlg"; the back-end calls it once it runs.
void registerDialogClasses();
// Tab, Enter and Escape pressed in a control of a dialog: the dialog's default handling. False
// when the control is not in a dialog or the key is none of those.
bool dialogKeyFromControl(HWND control, UINT virtualKey, bool shift);
// A letter typed in a dialog's control (with Alt, or in a control that takes no text): the
// control whose "&" marks that letter, a label's next control in its place. click says whether
// it is a button to be clicked rather than focused.
struct MnemonicTarget {
    HWND control = 0;
    bool click = false;
};
MnemonicTarget mnemonicTarget(HWND control, char letter, bool alt);
HWND innermostModalDialog();
// The font dialogs of that face and size share.
HFONT dialogFontOf(const char* face, int points);
// Runs a dialog made from a template of the caller's as a message box: modal over every window,
// centred as its procedure places it; the result is what it gave EndDialog.
int runModalBox(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param);
int mulDiv(int value, int numerator, int denominator); // rounded, as MulDiv rounds

} // namespace win::detail
