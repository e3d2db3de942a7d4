// A sample dialog with every control kind, and a dialog procedure that records what reaches it.
#pragma once

#include "win/bwcc.h"
#include "win/dialog_template.h"
#include "win/kernel.h"
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dialog_fixture {

using namespace win;

enum : int {
    sampleDialog = 700,
    hiddenDialog = 701,
    noDefaultDialog = 702,
    // Shared by several items that no test needs to tell apart; a lookup by this id cannot single
    // one out.
    labelId = -1,
    editId = 101,
    spinId = 201,
    autoCheckId = 301,
    plainCheckId = 302,
    hallId = 401,
    echoId = 402,
    offId = 403,
    monoId = 404,
    stereoId = 405,
    instrumentId = 115,
    nameId = 116,
    listId = 200,
    bitmapButtonId = 500,
    sendId = 121,
};

constexpr DWORD visibleTab = WS_VISIBLE | WS_TABSTOP;

// Each row gives class, text, id, style, then x, y, width and height. The order matters, as it
// sets the tab order and the groups: WS_GROUP starts a group that lasts until the next item with
// that style. Hall, Echo and Aus thus form one group, which the "Modus" box ends, and Mono starts
// the next. Only the first radio button of a group has WS_TABSTOP.
inline constexpr DialogItem sampleItems[] = {
    {"BorStatic", "&Kanal:", labelId, WS_VISIBLE, 8, 8, 36, 10},
    {"EDIT", "", editId, visibleTab | WS_BORDER | ES_AUTOHSCROLL, 46, 6, 30, 12},
    {"SCROLLBAR", "", spinId, WS_VISIBLE | SBS_VERT, 77, 6, 8, 12},
    {"BorCheck", "aktiv", autoCheckId, visibleTab | BS_AUTOCHECKBOX, 92, 7, 44, 10},
    {"BUTTON", "Manuell", plainCheckId, visibleTab | BS_CHECKBOX, 140, 7, 52, 10},
    {"BorShade", "", labelId, WS_VISIBLE | BSS_GROUP, 4, 22, 64, 44},
    {"BorRadio", "Hall", hallId, visibleTab | WS_GROUP | BS_AUTORADIOBUTTON, 10, 26, 50, 10},
    {"BorRadio", "Echo", echoId, WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 38, 50, 10},
    {"BorRadio", "Aus", offId, WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 50, 50, 10},
    {"BUTTON", "Modus", labelId, WS_VISIBLE | BS_GROUPBOX | WS_GROUP, 72, 22, 64, 44},
    {"BUTTON", "Mono", monoId, visibleTab | WS_GROUP | BS_AUTORADIOBUTTON, 78, 34, 50, 10},
    {"BUTTON", "Stereo", stereoId, WS_VISIBLE | BS_AUTORADIOBUTTON, 78, 48, 50, 10},
    {"BorShade", "", 0, WS_VISIBLE | BSS_VDIP, 140, 22, 2, 104},
    {"STATIC", "Instrument:", 0, WS_VISIBLE, 8, 72, 44, 10},
    {"COMBOBOX", "", instrumentId, visibleTab | WS_VSCROLL | CBS_DROPDOWNLIST, 54, 70, 82, 60},
    {"COMBOBOX", "", nameId, visibleTab | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, 146, 22, 50, 60},
    {"LISTBOX", "", listId, visibleTab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 8, 86, 128, 38},
    {"BorBtn", "", bitmapButtonId, visibleTab, 150, 72, 40, 30},
    {"BorShade", "", 0, WS_VISIBLE | BSS_HDIP, 0, 128, 200, 2},
    {"BorBtn", "OK", IDOK, visibleTab | BS_DEFPUSHBUTTON, 10, 132, 40, 20},
    {"BorBtn", "Abbruch", IDCANCEL, visibleTab, 58, 132, 40, 20},
    {"BUTTON", "Senden", sendId, visibleTab | BS_PUSHBUTTON, 150, 134, 44, 16},
};

inline constexpr DialogTemplate sampleTemplate{
    sampleDialog, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
    10,           10,
    200,          156,
    "BorDlg",     "Alle Felder",
    "Arial",      10,
    sampleItems};

// The same items without WS_VISIBLE, for a dialog that stays hidden after its creation.
inline constexpr DialogTemplate hiddenTemplate{
    hiddenDialog, WS_POPUP | WS_CAPTION, 10,      10, 200,        156,
    "BorDlg",     "Verborgen",           "Arial", 10, sampleItems};

// OK has no BS_DEFPUSHBUTTON here, so the template names no default button.
inline constexpr DialogItem noDefaultItems[] = {
    {"EDIT", "", editId, visibleTab | WS_BORDER, 8, 8, 40, 12},
    {"BorBtn", "OK", IDOK, visibleTab, 8, 26, 40, 20},
    {"BorBtn", "Abbruch", IDCANCEL, visibleTab, 56, 26, 40, 20},
};

inline constexpr DialogTemplate noDefaultTemplate{
    noDefaultDialog, WS_POPUP | WS_VISIBLE, 0, 0, 104, 52, "BorDlg", nullptr, "Arial", 10,
    noDefaultItems};

// What reached the dialog procedure.
struct Seen {
    UINT message;
    int id;       // WM_COMMAND: the control id; WM_VSCROLL: the scroll code
    UINT code;    // WM_COMMAND: the notification; WM_VSCROLL: the position
    HWND control; // the control named in lParam
};

// The controls tell their parent when they get or lose the focus; most tests look past that.
inline bool isFocusNote(int id, UINT code) {
    // The control has to be checked before the code, because the numbers overlap between classes:
    // 4 is LBN_SETFOCUS for a list box but CBN_KILLFOCUS for a combo box.
    if (id == editId) return code == EN_SETFOCUS || code == EN_KILLFOCUS;
    if (id == listId) return code == LBN_SETFOCUS || code == LBN_KILLFOCUS;
    if (id == instrumentId || id == nameId) return code == CBN_SETFOCUS || code == CBN_KILLFOCUS;
    return false;
}

struct Recorder {
    std::vector<Seen> seen;
    bool focusNotes = false; // whether focus notifications are recorded too
    LPARAM initParam = 0;
    HWND initFocus = 0;
    int inits = 0;
    // Commands that end the dialog, and with which value; the dialog procedure does nothing else.
    std::function<void(HWND, int)> onCommand;

    // Gives copies in order of arrival, so the result stays valid while further messages are
    // recorded.
    std::vector<Seen> commands() const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.message == WM_COMMAND) out.push_back(s);
        return out;
    }
    std::vector<Seen> scrolls() const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.message == WM_VSCROLL) out.push_back(s);
        return out;
    }
};

// A dialog procedure gets no context of its own, so it finds the current test's recorder through
// this pointer. It is set only between SetUp and TearDown.
inline Recorder* recorder = nullptr;

inline BOOL recordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a running test, every message is left to the default handling.
    if (!recorder) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        ++recorder->inits;
        recorder->initParam = lParam;
        recorder->initFocus = static_cast<HWND>(wParam);
        // TRUE lets the dialog manager set the focus to the control named in wParam, the one
        // stored as initFocus.
        return TRUE;
    case WM_COMMAND:
        // The 16-bit packing applies: wParam is the control id, and lParam has the notification in
        // its high word and the control in its low word. A skipped focus note still counts as
        // handled.
        if (!recorder->focusNotes && isFocusNote(wParam, HIWORD(lParam))) return TRUE;
        recorder->seen.push_back({message, wParam, HIWORD(lParam), LOWORD(lParam)});
        // Called after the message is recorded, so the callback can end the dialog or look at seen
        // with its own command already in it.
        if (recorder->onCommand) recorder->onCommand(dialog, wParam);
        return TRUE;
    case WM_VSCROLL:
        // Packed differently from WM_COMMAND: wParam is the scroll code, the low word of lParam
        // the position and the high word the control.
        recorder->seen.push_back({message, wParam, LOWORD(lParam), HIWORD(lParam)});
        return TRUE;
    default:
        return FALSE;
    }
}

inline HINSTANCE testInstance() {
    // The static initialiser runs once, on first use, so the three templates are registered a
    // single time for all tests.
    static const HINSTANCE instance = [] {
        const HINSTANCE h = moduleInstance("dialog-tests");
        registerDialog(h, sampleTemplate);
        registerDialog(h, hiddenTemplate);
        registerDialog(h, noDefaultTemplate);
        return h;
    }();
    return instance;
}

inline LRESULT ownerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before any dialog is created, because WM_INITDIALOG arrives during the creation
        // itself.
        recorder = &rec;
        WNDCLASS wc;
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "DialogTestOwner";
        // Runs before every test with its result unchecked; a class that is really missing shows
        // up in the assertion on owner.
        RegisterClass(&wc);
        owner = CreateWindow("DialogTestOwner", "Besitzer", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                             0, 0, 500, 400, 0, 0, testInstance(), nullptr);
        ASSERT_NE(owner, 0);
    }
    void TearDown() override {
        // A test may already have ended the dialog, so its handle is checked first. The dialog
        // goes before its owner.
        if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
        DestroyWindow(owner);
        // Messages still queued are handled while the recorder is set. The pointer is cleared
        // afterwards, as rec ends with this test object.
        win::testing::pumpMessages();
        recorder = nullptr;
    }
    // The sample dialog, modeless.
    HWND openModeless(UINT id = sampleDialog, LPARAM param = 0) {
        // WM_INITDIALOG is handled inside this call, so rec.inits and rec.initParam are filled
        // when it returns. The dialog member gets its handle only afterwards, so item cannot be
        // used for the new dialog during its initialisation.
        dialog = BWCCCreateDialogParam(testInstance(), MAKEINTRESOURCE(id), owner,
                                       recordingDialogProc, param);
        return dialog;
    }
    HWND item(int id) const { return GetDlgItem(dialog, id); }

    Recorder rec;
    HWND owner = 0;
    HWND dialog = 0;
};

} // namespace dialog_fixture
