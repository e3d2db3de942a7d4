// The dialog manager: modal and modeless dialogs from templates, dialog units, the default keys,
// scripted modal dialogs, and the check of a template's table.
#include "dialog_fixture.h"

#include "scratch_folder.h"
#include "win/gdi.h"

#include <algorithm>
#include <cstdlib>

using namespace win;
using namespace dialog_fixture;
namespace wt = win::testing;

namespace {

// Gives a control's rectangle relative to the dialog's client area, where template coordinates
// begin. Subtracting the client origin on the screen leaves the dialog's frame and caption out of
// the comparison.
RECT rectIn(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    return RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

// Liberation Sans, the metric twin of Arial, at 10 points on a 96 dpi screen (13 pixels): the
// 52 letters give 8 pixels by Windows' rule (half their width per pair, rounded), a line 15.
constexpr int arialBaseX = 8;
constexpr int arialBaseY = 15;

// Multiplies before dividing and rounds halves up, for values from zero: 156 units of height give
// (156 * 15 + 4) / 8 = 293 pixels for an exact 292.5. Plain division would give 292.
int mulDiv(int v, int n, int d) {
    return (v * n + d / 2) / d;
}

} // namespace

using ModalDialogs = DialogTest;

TEST_F(ModalDialogs, a_step_drives_the_initialised_dialog_and_end_dialog_gives_the_result) {
    // The click in the step below arrives here as a command, and EndDialog hands the 7 to the
    // waiting BWCCDialogBoxParam call as its result.
    rec.onCommand = [](HWND dlg, int id) {
        if (id == IDOK) EndDialog(dlg, 7);
    };
    // Has to exist, with its step queued, before the dialog opens: the opening call blocks, and
    // the step runs from inside its loop.
    wt::DialogScript script;
    HWND seenDialog = 0;
    bool ownerEnabledInside = true, visibleInside = false;
    script.then([&](HWND dlg) {
        seenDialog = dlg;
        EXPECT_EQ(rec.inits, 1);
        EXPECT_EQ(wt::modalDialog(), dlg);
        // These states last only while the dialog runs, so they are noted here and compared after
        // it has closed.
        ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
        visibleInside = IsWindowVisible(dlg) != FALSE;
        wt::click(GetDlgItem(dlg, IDOK));
    });
    // Only the address matters: it must arrive unchanged as the parameter of WM_INITDIALOG.
    int payload = 0;
    const int result = BWCCDialogBoxParam(testInstance(), MAKEINTRESOURCE(sampleDialog), owner,
                                          recordingDialogProc, reinterpret_cast<LPARAM>(&payload));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(rec.initParam, reinterpret_cast<LPARAM>(&payload));
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(visibleInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_NE(seenDialog, 0);
    // The modal call destroys its window before returning, so the handle noted in the step is no
    // window any more.
    EXPECT_FALSE(IsWindow(seenDialog));
    EXPECT_EQ(wt::modalDialog(), 0);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(ModalDialogs, a_dialog_left_open_or_without_a_step_ends_with_cancel_as_unexpected) {
    struct Case {
        const char* name;
        bool giveStep;
    };
    // Both cases end the same way, with one unexpected dialog. The number of steps run tells them
    // apart: 0 without a step, 1 where the step ran but did not close the dialog.
    for (const Case c : {Case{"no step waiting", false}, Case{"step leaves it open", true}}) {
        SCOPED_TRACE(c.name);
        // A new script per case, so the counts start from zero.
        wt::DialogScript script;
        int stepsRun = 0;
        if (c.giveStep)
            script.then([&](HWND dlg) {
                ++stepsRun;
                // Changes the dialog without ending it, which leaves the closing to the script.
                wt::typeText(GetDlgItem(dlg, editId), "5");
            });
        EXPECT_EQ(DialogBoxParam(testInstance(), MAKEINTRESOURCE(sampleDialog), owner,
                                 recordingDialogProc, 0),
                  IDCANCEL);
        EXPECT_EQ(script.unexpected(), 1);
        EXPECT_EQ(stepsRun, c.giveStep ? 1 : 0);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST_F(ModalDialogs, nested_dialogs_take_the_steps_in_order_and_the_inner_one_disables_the_outer) {
    // Serves both dialogs. The send button of the outer one opens the inner one with dlg as owner
    // and waits there; OK or Cancel ends whichever dialog the command came from.
    rec.onCommand = [](HWND dlg, int id) {
        if (id == sendId) {
            const int inner = DialogBoxParam(testInstance(), MAKEINTRESOURCE(hiddenDialog), dlg,
                                             recordingDialogProc, 0);
            // Leaves the inner result in the outer edit, where the first step can check it.
            SetDlgItemInt(dlg, editId, static_cast<UINT>(inner), TRUE);
        }
        if (id == IDOK || id == IDCANCEL) EndDialog(dlg, id);
    };
    wt::DialogScript script;
    HWND outer = 0;
    bool outerEnabledInside = true;
    script.then([&](HWND dlg) {
        // Must be set before the click, since the second step runs during that click and compares
        // against it.
        outer = dlg;
        wt::click(GetDlgItem(dlg, sendId));
        // The click has returned, so the inner dialog is already over and its IDCANCEL stands in
        // the edit.
        EXPECT_EQ(GetDlgItemInt(dlg, editId, nullptr, TRUE), static_cast<UINT>(IDCANCEL));
        wt::click(GetDlgItem(dlg, IDOK));
    });
    script.then([&](HWND inner) {
        EXPECT_NE(inner, outer);
        EXPECT_EQ(wt::modalDialog(), inner);
        outerEnabledInside = IsWindowEnabled(outer) != FALSE;
        // Escape becomes an IDCANCEL command, and the handler above turns that into the inner
        // dialog's result.
        wt::keyDown(GetDlgItem(inner, listId), VK_ESCAPE); // the dialog's loop takes the key
    });
    EXPECT_EQ(DialogBoxParam(testInstance(), MAKEINTRESOURCE(sampleDialog), owner,
                             recordingDialogProc, 0),
              IDOK);
    EXPECT_FALSE(outerEnabledInside);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalDialogs, ending_at_its_start_returns_at_once_without_showing_or_taking_a_step) {
    // Static because a lambda can become a plain DLGPROC only if it captures nothing. It is reset
    // here since it keeps its value when the test is repeated in one process.
    static bool shown;
    shown = false;
    const DLGPROC endsAtOnce = [](HWND dlg, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        // Ends the dialog while it is still being set up, before the modal loop would show it.
        if (message == WM_INITDIALOG) EndDialog(dlg, 9);
        if (message == WM_SHOWWINDOW && wParam) shown = true;
        return message == WM_INITDIALOG;
    };
    wt::DialogScript script;
    // Queued to prove that it is not used: one step must still be pending afterwards.
    script.then([](HWND) {});
    EXPECT_EQ(DialogBoxParam(testInstance(), MAKEINTRESOURCE(sampleDialog), owner, endsAtOnce, 0),
              9);
    EXPECT_FALSE(shown);
    EXPECT_EQ(script.pending(), 1);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalDialogs, a_quit_message_ends_the_loop_and_is_posted_again_for_the_program) {
    wt::DialogScript script;
    // The step leaves the dialog open, yet that does not count as unexpected, because the quit
    // message ends the loop first. The call then returns 0 and not the exit code.
    script.then([](HWND) { PostQuitMessage(3); });
    EXPECT_EQ(DialogBoxParam(testInstance(), MAKEINTRESOURCE(sampleDialog), owner,
                             recordingDialogProc, 0),
              0);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg;
    // The message has to be there again with its exit code 3, so that the program's own loop can
    // end as well. Taking it out keeps it from the tests that follow.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(ModalDialogs, an_unknown_template_fails_without_a_loop) {
    wt::DialogScript script;
    // No template has the number 999. A failed modal call returns -1, which differs from the 0 of
    // a dialog ended by a quit message.
    EXPECT_EQ(DialogBoxParam(testInstance(), MAKEINTRESOURCE(999), owner, recordingDialogProc, 0),
              -1);
    // The number is right but the instance is another module's: templates are found per instance.
    // A failed modeless call returns 0, a null window.
    EXPECT_EQ(BWCCCreateDialogParam(moduleInstance("dialog-tests-other"),
                                    MAKEINTRESOURCE(sampleDialog), owner, recordingDialogProc, 0),
              0);
    // No step was queued, so a dialog that had opened after all would have been counted here.
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

using ModelessDialogs = DialogTest;

TEST_F(ModelessDialogs, show_themselves_when_their_style_says_so_and_outlive_end_dialog) {
    // The second argument is the parameter for WM_INITDIALOG, checked in the next line.
    ASSERT_NE(openModeless(sampleDialog, 0x4242), 0);
    EXPECT_EQ(rec.initParam, 0x4242);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetParent(dialog), owner);
    EXPECT_EQ(rec.initFocus, item(editId)); // the first control with a tab stop
    EXPECT_EQ(GetFocus(), item(editId));    // which has the focus once the dialog shows
    // Succeeds, but for a modeless dialog there is no loop to end.
    EXPECT_TRUE(EndDialog(dialog, 1));
    wt::pumpMessages();
    EXPECT_TRUE(IsWindow(dialog)); // the program destroys a modeless dialog itself

    // The next openModeless puts its window into dialog, so the first one is kept here and
    // destroyed by hand at the end.
    const HWND visible = dialog;
    ASSERT_NE(openModeless(hiddenDialog), 0);
    EXPECT_FALSE(IsWindowVisible(dialog));
    ShowWindow(dialog, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(dialog));
    DestroyWindow(visible);
}

TEST_F(ModelessDialogs, lay_out_in_the_dialog_fonts_units_while_the_system_units_stay) {
    ASSERT_NE(openModeless(), 0);
    // The system's units stay 8 by 16, although this dialog is laid out with 8 by 15 from its own
    // font.
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, mulDiv(200, arialBaseX, 4));
    EXPECT_EQ(client.bottom, mulDiv(156, arialBaseY, 8));

    for (const DialogItem& it : sampleItems) {
        // Controls with id 0 or below may share their number and cannot be looked up one by one.
        // Combo boxes are left to the check further down, since their height follows another rule.
        if (it.id <= 0 || std::string(it.className) == "COMBOBOX") continue;
        SCOPED_TRACE(it.id);
        const RECT r = rectIn(dialog, item(it.id));
        EXPECT_EQ(r.left, mulDiv(it.x, arialBaseX, 4));
        EXPECT_EQ(r.top, mulDiv(it.y, arialBaseY, 8));
        // Width and height are converted on their own, not as the difference of two converted
        // edges. At y 10 with height 12 the height is 23 pixels, while the edges, 19 and 41, are
        // just 22 apart.
        EXPECT_EQ(r.right - r.left, mulDiv(it.cx, arialBaseX, 4));
        EXPECT_EQ(r.bottom - r.top, mulDiv(it.cy, arialBaseY, 8));
    }
    // Converted in place: x values times 8 / 4 and y values times 15 / 8, so the left edge 139
    // becomes 278 and the bottom 32 becomes 60.
    RECT du{139, 16, 139 + 25, 16 + 16};
    ASSERT_TRUE(MapDialogRect(dialog, &du));
    EXPECT_EQ(du.left, mulDiv(139, arialBaseX, 4));
    EXPECT_EQ(du.bottom, mulDiv(32, arialBaseY, 8));

    // A combo box is one line high: the rest of its template height is the dropped list's.
    const RECT combo = rectIn(dialog, item(instrumentId));
    EXPECT_EQ(combo.top, mulDiv(70, arialBaseY, 8));
    EXPECT_GE(combo.bottom - combo.top, arialBaseY);
    // The full template height of 60 units would be 113 pixels; the closed box has to stay below
    // half of that, 56.
    EXPECT_LT(combo.bottom - combo.top, mulDiv(60, arialBaseY, 8) / 2);
    // Every control got the dialog's font.
    const HFONT font = static_cast<HFONT>(SendMessage(item(editId), WM_GETFONT, 0, 0));
    // Needed for the next comparison to mean anything: two controls without a font would be equal
    // too.
    EXPECT_NE(font, 0);
    EXPECT_EQ(SendMessage(item(instrumentId), WM_GETFONT, 0, 0), font);
}

// The default keys of a dialog, and the frame's close box.
TEST_F(ModelessDialogs, enter_escape_and_the_close_box_become_commands) {
    // One key or click on a freshly opened dialog, together with the commands it must cause. The
    // dialog number is left out where the sample dialog serves.
    struct Case {
        const char* name;
        std::function<void(HWND dlg)> act;
        std::vector<int> commands; // the ids of the WM_COMMANDs that follow, in order
        UINT dialogId = sampleDialog;
    };
    const std::vector<Case> cases = {
        {"enter in the edit gives the default button",
         [](HWND dlg) { wt::keyDown(GetDlgItem(dlg, editId), VK_RETURN); },
         {IDOK}},
        {"enter on a push button gives that button",
         [](HWND dlg) {
             // A push button that has the focus takes Enter for itself, so the default button gets
             // no command.
             SetFocus(GetDlgItem(dlg, sendId));
             wt::keyDown(GetDlgItem(dlg, sendId), VK_RETURN);
         },
         {sendId}},
        {"enter with the default button disabled gives nothing",
         [](HWND dlg) {
             // A disabled default button swallows Enter. That differs from the next case, where a
             // dialog without any default button still gives IDOK.
             EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
             wt::keyDown(GetDlgItem(dlg, editId), VK_RETURN);
         },
         {}},
        {"enter without a default button gives OK",
         [](HWND dlg) { wt::keyDown(GetDlgItem(dlg, editId), VK_RETURN); },
         {IDOK},
         noDefaultDialog},
        {"escape gives cancel",
         [](HWND dlg) { wt::keyDown(GetDlgItem(dlg, instrumentId), VK_ESCAPE); },
         {IDCANCEL}},
        {"escape at the dialog itself gives cancel",
         [](HWND dlg) { wt::keyDown(dlg, VK_ESCAPE); },
         {IDCANCEL}},
        {"escape with cancel disabled gives nothing",
         [](HWND dlg) {
             // Escape follows the same rule as Enter: it does not get round a disabled Cancel
             // button.
             EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
             wt::keyDown(GetDlgItem(dlg, editId), VK_ESCAPE);
         },
         {}},
        {"the close box gives cancel",
         [](HWND dlg) { SendMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, 0); },
         {IDCANCEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record outlives a dialog, so without this a case would also see the commands of
        // those before it.
        rec.seen.clear();
        ASSERT_NE(openModeless(c.dialogId), 0);
        c.act(dialog);
        std::vector<int> ids;
        for (const Seen& s : rec.commands()) {
            ids.push_back(s.id);
            // Commands made from keys and the close box look exactly like a click: the same code
            // and the button's own handle. A dialog procedure needs no extra case for them.
            EXPECT_EQ(s.code, BN_CLICKED);
            EXPECT_EQ(s.control, item(s.id));
        }
        EXPECT_EQ(ids, c.commands);
        EXPECT_TRUE(IsWindow(dialog)); // closing is the program's decision
        // The commands do not close anything here, so each case removes its own window before the
        // next one opens.
        DestroyWindow(dialog);
    }
}

TEST_F(ModelessDialogs, tab_moves_the_focus_through_the_tab_stops_and_round) {
    ASSERT_NE(openModeless(), 0);
    SetFocus(item(editId));
    ASSERT_EQ(GetFocus(), item(editId));
    wt::keyDown(item(editId), VK_TAB); // past the spin arrows, which have no tab stop
    EXPECT_EQ(GetFocus(), item(autoCheckId));
    // The plain box would be next after the automatic one; with it disabled, Tab goes on to the
    // hall button.
    EnableWindow(item(plainCheckId), FALSE);
    wt::keyDown(item(autoCheckId), VK_TAB); // past a disabled control
    EXPECT_EQ(GetFocus(), item(hallId));
    SetFocus(item(sendId));
    // Three letters, so that the selection made by Tab can be checked as 0 to 3.
    SetDlgItemText(dialog, editId, "127");
    wt::keyDown(item(sendId), VK_TAB); // from the last back to the first
    EXPECT_EQ(GetFocus(), item(editId));
    EXPECT_EQ(SendMessage(item(editId), EM_GETSEL, 0, 0), MAKELONG(0, 3)); // typing replaces it all
}

TEST(DialogLook, a_sample_dialog_with_every_control_on_bwcc_grey) {
    const HINSTANCE instance = testInstance();
    // The bitmap button's pictures: a blue face, and a darker one while pressed.
    std::vector<std::uint32_t> normal(56 * 40, 0xFF3050A0), pressed(56 * 40, 0xFF102060);
    for (int x = 0; x < 56; ++x)
        normal[static_cast<std::size_t>(x)] = pressed[static_cast<std::size_t>(39 * 56 + x)] =
            0xFFFFFFFF;
    registerBitmap(instance, 1000 + bitmapButtonId, 56, 40, normal.data());
    registerBitmap(instance, 3000 + bitmapButtonId, 56, 40, pressed.data());

    const HWND dlg = CreateDialogParam(instance, MAKEINTRESOURCE(sampleDialog), 0, nullptr, 0);
    ASSERT_NE(dlg, 0);
    SetDlgItemText(dlg, editId, "64");
    CheckDlgButton(dlg, autoCheckId, 1);
    CheckRadioButton(dlg, hallId, offId, echoId);
    CheckDlgButton(dlg, stereoId, 1);
    for (const char* name : {"Piano 1", "Orgel 2", "Gitarre"})
        SendDlgItemMessage(dlg, instrumentId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendDlgItemMessage(dlg, instrumentId, CB_SETCURSEL, 1, 0);
    SetDlgItemText(dlg, nameId, "Hall 2");
    for (const char* row : {"Kanal 1\tPiano", "Kanal 2\tOrgel", "Kanal 10\tSchlagzeug"})
        SendDlgItemMessage(dlg, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    SendDlgItemMessage(dlg, listId, LB_SETCURSEL, 0, 0);
    EnableWindow(GetDlgItem(dlg, plainCheckId), FALSE);
    wt::pumpMessages();

    // The dialog's own surface: BWCC's light grey where no control stands.
    const HDC dc = GetDC(dlg);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(192, 192, 192));
    ReleaseDC(dlg, dc);
    const std::string path = orvtest::screenshotFolder() + "/orvial_dialog_sample.png";
    EXPECT_TRUE(wt::saveScreenshot(dlg, path));
    DestroyWindow(dlg);
}

// --- the check of a template's table -------------------------------------------------------------

TEST(DialogValidator, reports_what_is_wrong_with_a_table) {
    // A table and the problems it must give. The numbers have to match exactly, so a report too
    // many fails as well, and the mentions follow the order of the problems.
    struct Case {
        const char* name;
        std::vector<DialogItem> items;
        std::vector<std::string> mentions; // one problem per entry, each naming this
    };
    const DialogItem ok{"BorBtn", "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 80, 40, 16};
    const DialogItem cancel{"BorBtn", "Abbruch", IDCANCEL, WS_VISIBLE, 60, 80, 40, 16};
    const DialogItem edit{"EDIT", "", 101, WS_VISIBLE, 10, 10, 30, 12};
    // Each table breaks at most one rule. Id 101 stands there three times in its case but gives
    // one report; a missing class name must be reported, not read.
    const std::vector<Case> cases = {
        {"sound", {edit, ok, cancel}, {}},
        {"statics share 0 and -1",
         {{"STATIC", "a", 0, 0, 0, 0, 10, 10},
          {"STATIC", "b", 0, 0, 0, 20, 10, 10},
          {"BorStatic", "c", -1, 0, 0, 30, 10, 10},
          {"BorShade", "", -1, 0, 0, 40, 10, 2}},
         {}},
        {"an id twice",
         {edit, ok, {"EDIT", "", 101, 0, 50, 10, 30, 12}, {"EDIT", "", 101, 0, 90, 10, 30, 12}},
         {"101"}},
        {"two default buttons",
         {ok, {"BUTTON", "Senden", 121, BS_DEFPUSHBUTTON, 110, 80, 40, 16}},
         {"default"}},
        {"a control beyond the right edge",
         {edit, {"BorBtn", "", 500, 0, 139, 16, 25, 16}},
         {"500"}},
        {"a control above the top", {{"STATIC", "x", 7, 0, 10, -2, 20, 10}}, {"7"}},
        {"a combo box's list may hang out",
         {{"COMBOBOX", "", 115, CBS_DROPDOWNLIST, 10, 60, 50, 90}},
         {}},
        {"a combo box itself may not",
         {{"COMBOBOX", "", 115, CBS_DROPDOWNLIST, 10, 101, 50, 90}},
         {"115"}},
        {"a control without a class", {{nullptr, "x", 9, 0, 0, 0, 10, 10}}, {"class"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share a dialog 150 units wide and 100 high. The control at 139 with width 25
        // ends at 164 and is reported; a combo box at 60 with height 90 ends at 150 and passes,
        // but one that starts at 101 does not.
        const DialogTemplate t{900,      WS_POPUP, 0,       0,  150,    100,
                               "BorDlg", "Test",   "Arial", 10, c.items};
        const std::vector<std::string> problems = validateDialog(t);
        // Stops the test on a wrong number, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(problems.size(), c.mentions.size()) << (problems.empty() ? "" : problems.front());
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.mentions[i]), std::string::npos) << problems[i];
    }
}

TEST(DialogValidator, finds_the_sample_dialog_sound) {
    // The other tests measure against this table, so a mistake in it would otherwise show up as a
    // fault of the layout.
    EXPECT_TRUE(validateDialog(sampleTemplate).empty());
}

// The message box is a BWCC dialog of the platform's own controls: its caption and text, a BorBtn
// per answer with the first as default, centred over its owner or on the screen; Enter presses
// the default, Escape and the frame answer Cancel, or the only button, or No.
using MessageBoxLook = DialogTest;

TEST_F(MessageBoxLook, is_a_dialog_of_borbtn_buttons_centred_over_its_owner) {
    struct Case {
        UINT style;
        std::vector<int> buttons;
        std::function<void(HWND)> act;
        int answer;
    };
    const auto press = [](int id) { return [id](HWND box) { wt::click(GetDlgItem(box, id)); }; };
    const auto key = [](UINT vk) { return [vk](HWND box) { wt::keyDown(box, vk); }; };
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, press(IDNO), IDNO},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, key(VK_RETURN), IDYES},
        {MB_YESNO, {IDYES, IDNO}, key(VK_ESCAPE), IDNO},
        {MB_OK | MB_ICONEXCLAMATION, {IDOK}, key(VK_ESCAPE), IDOK},
        {MB_OKCANCEL | MB_ICONINFORMATION, {IDOK, IDCANCEL}, press(IDCANCEL), IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONHAND, {IDYES, IDNO, IDCANCEL}, key(VK_ESCAPE), IDCANCEL},
    };
    const std::string folder = orvtest::screenshotFolder();
    int shot = 0;
    SetWindowPos(owner, 0, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER); // off the screen's edges
    for (const HWND boxOwner : {owner, HWND{0}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.style) + (boxOwner ? " owned" : " owned by nobody"));
            wt::DialogScript script;
            script.then([&](HWND box) {
                char text[64] = {};
                GetWindowText(box, text, sizeof text);
                EXPECT_STREQ(text, "Daten löschen ?");
                GetDlgItemText(box, 100, text, sizeof text);
                EXPECT_STREQ(text, "Sollen die eingegebenen Daten\ngelöscht werden ?");
                for (const int id : c.buttons)
                    EXPECT_NE(GetDlgItem(box, id), 0) << id;
                EXPECT_EQ(GetFocus(), GetDlgItem(box, c.buttons.front()));
                RECT b{}, o{};
                GetWindowRect(box, &b);
                GetWindowRect(owner, &o); // owned by nobody: over the program's only window
                EXPECT_NEAR((b.left + b.right) / 2, (o.left + o.right) / 2, 1);
                EXPECT_NEAR((b.top + b.bottom) / 2, (o.top + o.bottom) / 2, 1);
                wt::saveScreenshot(box, folder + "/message_box_" + std::to_string(shot++) + ".png");
                c.act(box);
            });
            EXPECT_EQ(BWCCMessageBox(boxOwner, "Sollen die eingegebenen Daten\ngelöscht werden ?",
                                     "Daten löschen ?", c.style),
                      c.answer);
            EXPECT_EQ(script.unexpected(), 0);
            EXPECT_EQ(script.pending(), 0);
            EXPECT_TRUE(IsWindowEnabled(owner));
        }
}

// A line too long for a box of the era's width wraps at its words, so the box stays within two
// thirds of the screen, and the text is laid out in as many lines as the wrapping gives.
TEST_F(MessageBoxLook, a_long_line_wraps_at_its_words_within_two_thirds_of_the_screen) {
    const char* const text =
        "Mehrere Dateien tragen diesen Namen in verschiedener Groß- und Kleinschreibung. Bitte "
        "den Namen genau so schreiben, wie er im Verzeichnis steht!";
    int lineHeight = 0;
    for (const char* shown : {"Eine Zeile.", text}) {
        SCOPED_TRACE(shown);
        wt::DialogScript script;
        script.then([&](HWND box) {
            RECT b{}, t{};
            GetWindowRect(box, &b);
            GetWindowRect(GetDlgItem(box, 100), &t);
            EXPECT_LE(b.right - b.left, GetSystemMetrics(SM_CXSCREEN) * 2 / 3);
            EXPECT_LT(t.right, b.right);
            if (shown != text) {
                lineHeight = t.bottom - t.top;
            } else {
                EXPECT_GE(t.bottom - t.top, 2 * lineHeight) << "the line was not wrapped";
                if (const char* dir = std::getenv("ORVIAL_SCREENSHOT_DIR"))
                    wt::saveScreenshot(box, std::string(dir) + "/message_box_long_line.png");
            }
            wt::click(GetDlgItem(box, IDOK));
        });
        EXPECT_EQ(BWCCMessageBox(owner, shown, "Datei speichern", MB_OK | MB_ICONEXCLAMATION),
                  IDOK);
        EXPECT_EQ(script.pending(), 0);
    }
}

// Every box comes up over a window the user sees: its owner's, or, where the owner is nobody or
// a window not shown, the program's window; on the screen only while the program shows none.
TEST_F(MessageBoxLook, comes_up_over_the_window_of_its_owner_whatever_the_owner_is) {
    SetWindowPos(owner, 0, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const HWND control = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10,
                                      80, 20, owner, 0, testInstance(), nullptr);
    const HWND hidden = CreateWindow("DialogTestOwner", "Versteckt", WS_OVERLAPPED | WS_CAPTION, 0,
                                     0, 200, 100, 0, 0, testInstance(), nullptr);
    const HWND hiddenControl = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE, 5, 5, 40, 16,
                                            hidden, 0, testInstance(), nullptr);
    ASSERT_NE(control, 0);
    ASSERT_NE(hiddenControl, 0);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    struct Case {
        const char* what;
        HWND boxOwner;
        bool ownerShown; // false: the program shows no window at all
        bool overScreen;
    };
    const Case cases[] = {
        {"the window", owner, true, false},
        {"a control of the window", control, true, false},
        {"nobody", 0, true, false},
        {"a window not shown", hidden, true, false},
        {"a control of a window not shown", hiddenControl, true, false},
        {"nobody, no window shown", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWindow(owner, c.ownerShown ? SW_SHOW : SW_HIDE);
        RECT b{}, o{};
        GetWindowRect(owner, &o);
        if (c.overScreen) o = screen;
        wt::DialogScript script;
        script.then([&](HWND box) {
            GetWindowRect(box, &b);
            wt::click(GetDlgItem(box, IDOK));
        });
        EXPECT_EQ(BWCCMessageBox(c.boxOwner, "Fehler beim Lesen.", "Fehler", MB_OK), IDOK);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_NEAR((b.left + b.right) / 2, (o.left + o.right) / 2, 1);
        EXPECT_NEAR((b.top + b.bottom) / 2, (o.top + o.bottom) / 2, 1);
    }
    ShowWindow(owner, SW_SHOW);
    DestroyWindow(hidden);
}

// When a box or a modal dialog closes, typing goes on where it went before: the control of the
// window that had the focus gets it back.
TEST_F(MessageBoxLook, the_focus_returns_to_the_control_that_had_it_when_a_box_closes) {
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"box",
         [this] {
             wt::DialogScript script;
             script.then([](HWND box) { wt::click(GetDlgItem(box, IDNO)); });
             EXPECT_EQ(BWCCMessageBox(dialog, "Beenden ?", "Beenden", MB_YESNO), IDNO);
         }},
        {"box owned by nobody",
         [] {
             wt::DialogScript script;
             script.then([](HWND box) { wt::click(GetDlgItem(box, IDOK)); });
             EXPECT_EQ(BWCCMessageBox(0, "Fehler!", "Fehler", MB_OK), IDOK);
         }},
        {"modal dialog",
         [this] {
             wt::DialogScript script;
             script.then([](HWND d) { EndDialog(d, IDOK); });
             EXPECT_EQ(
                 DialogBoxParam(testInstance(), MAKEINTRESOURCE(hiddenDialog), dialog, nullptr, 0),
                 IDOK);
         }},
    };
    ASSERT_NE(openModeless(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(item(editId));
        ASSERT_EQ(GetFocus(), item(editId));
        c.run();
        wt::pumpMessages();
        EXPECT_EQ(GetFocus(), item(editId));
        EXPECT_EQ(GetActiveWindow(), dialog);
    }
}

// Ja and Nein carry their hot keys: the letter alone answers, as Enter answers the default.
TEST_F(MessageBoxLook, the_letters_of_ja_and_nein_answer_the_box) {
    struct Case {
        UINT style;
        UINT key;
        int answer;
    };
    for (const Case& c : {Case{MB_YESNO, 'N', IDNO}, Case{MB_YESNO, 'J', IDYES},
                          Case{MB_YESNOCANCEL | MB_ICONQUESTION, 'N', IDNO}}) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " " + std::to_string(c.style));
        wt::DialogScript script;
        script.then([&](HWND box) {
            char text[16] = {};
            GetDlgItemText(box, IDYES, text, sizeof text);
            EXPECT_STREQ(text, "&Ja");
            GetDlgItemText(box, IDNO, text, sizeof text);
            EXPECT_STREQ(text, "&Nein");
            wt::pressKey(c.key); // unheard, the box waits for a step no script has
        });
        EXPECT_EQ(BWCCMessageBox(owner, "Datei überschreiben ?", "Speichern", c.style), c.answer);
    }
}

// The default button's black border says what Enter presses; a greyed default presses nothing
// and shows none. The pixel just inside the outline at the middle of the left edge is the border's
// black, or the white of the bevel.
TEST_F(DialogTest, a_greyed_default_button_shows_no_default_border) {
    ASSERT_NE(openModeless(), 0);
    ShowWindow(dialog, SW_SHOW);
    const HWND ok = item(IDOK);
    struct Case {
        bool enabled;
        bool border;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.enabled ? "enabled" : "greyed");
        EnableWindow(ok, c.enabled ? TRUE : FALSE);
        const wt::Shown shown = wt::shownPixels(ok);
        ASSERT_GT(shown.height, 4);
        EXPECT_EQ(shown.at(0, shown.height / 2), RGB(0, 0, 0)); // the outline, always
        EXPECT_EQ(shown.at(1, shown.height / 2) == RGB(0, 0, 0), c.border);
    }
}

// A template that names no font is laid out in the system font's units, as it was, and shows its
// texts in the font every other dialog and box has: one dialog font on the screen.
TEST_F(DialogTest, a_template_without_a_font_shows_the_dialogs_one_font) {
    static constexpr DialogTemplate withoutFont{704,        WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                                10,         10,
                                                200,        156,
                                                "BorDlg",   "Ohne Schrift",
                                                nullptr,    0,
                                                sampleItems};
    registerDialog(testInstance(), withoutFont);
    const HWND plain =
        BWCCCreateDialogParam(testInstance(), MAKEINTRESOURCE(704), owner, recordingDialogProc, 0);
    ASSERT_NE(plain, 0);
    ASSERT_NE(openModeless(), 0); // "Arial" 10, as the boxes
    for (const int id :
         {static_cast<int>(IDOK), static_cast<int>(editId), static_cast<int>(listId)}) {
        SCOPED_TRACE(id);
        const HWND control = GetDlgItem(plain, id);
        ASSERT_NE(control, 0);
        const LRESULT font = SendMessage(control, WM_GETFONT, 0, 0);
        EXPECT_NE(font, 0);
        EXPECT_EQ(font, SendMessage(item(id), WM_GETFONT, 0, 0));
    }
    RECT client{};
    GetClientRect(plain, &client);
    EXPECT_EQ(client.right - client.left, 200 * LOWORD(GetDialogBaseUnits()) / 4);
    DestroyWindow(plain);
}

// A modal dialog disables its owner's controls while it runs; afterwards each control is as it
// was, so a control the program disabled still takes no click.
TEST_F(ModalDialogs, the_owners_controls_come_back_as_they_were) {
    ASSERT_NE(openModeless(), 0);
    EnableWindow(item(autoCheckId), FALSE);
    wt::DialogScript script;
    script.then([](HWND d) { EndDialog(d, IDOK); });
    // The modeless dialog is the owner here, so its controls are the ones switched off while the
    // modal one runs.
    EXPECT_EQ(DialogBoxParam(testInstance(), MAKEINTRESOURCE(hiddenDialog), dialog, nullptr, 0),
              IDOK);
    // Leaves just the two clicks that follow in the record.
    rec.seen.clear();
    wt::click(item(autoCheckId));
    wt::click(item(plainCheckId));
    const std::vector<Seen> clicks = rec.commands();
    // Had the end of the modal dialog simply enabled everything, both clicks would count and the
    // size would be 2.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, plainCheckId);
}
