// The dialog controls inside a dialog: what the program's own changes do (nothing to tell) and
// what a user's do (the notifications the dialog procedure sees).
#include "dialog_fixture.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

using namespace win;
using namespace dialog_fixture;
namespace wt = win::testing;

namespace {

// Reads through a buffer of 256 bytes, terminator included, which is ample for the short texts
// used here.
std::string textOf(HWND dialog, int id) {
    char buf[256];
    GetDlgItemText(dialog, id, buf, sizeof buf);
    return buf;
}

// Keeps the order of arrival, so a comparison with a list checks the sequence of one control's
// notifications and not just their number.
std::vector<UINT> codesFrom(const std::vector<Seen>& seen, int id) {
    std::vector<UINT> out;
    for (const Seen& s : seen)
        if (s.id == id) out.push_back(s.code);
    return out;
}

} // namespace

using EditControl = DialogTest;

TEST_F(EditControl, program_text_is_silent_and_typing_sends_update_then_change) {
    ASSERT_NE(openModeless(), 0);
    // Three ways for the program to set the text: as a string, as a number and by the bare
    // message. None of them may reach the dialog procedure as a command.
    SetDlgItemText(dialog, editId, "12");
    SetDlgItemInt(dialog, editId, 64, TRUE);
    SendDlgItemMessage(dialog, editId, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("7"));
    EXPECT_TRUE(rec.commands().empty());
    EXPECT_EQ(textOf(dialog, editId), "7");

    // typeText replaces what is there, here the "7", and counts as one edit: a single update and
    // change for the three letters, unlike keyDown, which gives a pair per key.
    wt::typeText(item(editId), "100");
    EXPECT_EQ(textOf(dialog, editId), "100");
    const std::vector<Seen> typed = rec.commands();
    // An assertion that stops the test, because the next lines index into the list.
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0].code, EN_UPDATE);
    EXPECT_EQ(typed[1].code, EN_CHANGE);
    for (const Seen& s : typed) {
        EXPECT_EQ(s.id, editId);
        EXPECT_EQ(s.control, item(editId));
    }
    wt::typeText(item(editId), "100"); // the same text again changes nothing
    EXPECT_EQ(rec.commands().size(), 2u);
}

TEST_F(EditControl, keys_typed_into_it_edit_the_text) {
    ASSERT_NE(openModeless(), 0);
    SetDlgItemText(dialog, editId, "");
    SetFocus(item(editId));
    // The keys go in one by one: "4", "42", back to "4" by the backspace, then "47". The backspace
    // changes the text too, so four keys give 4 * 2 = 8 notifications.
    wt::keyDown(item(editId), '4');
    wt::keyDown(item(editId), '2');
    wt::keyDown(item(editId), VK_BACK);
    wt::keyDown(item(editId), '7');
    EXPECT_EQ(textOf(dialog, editId), "47");
    EXPECT_EQ(codesFrom(rec.commands(), editId).size(), 8u); // an update and a change per key
}

TEST_F(EditControl, the_limit_cuts_what_the_user_types_in_bytes_but_not_the_programs_text) {
    ASSERT_NE(openModeless(), 0);
    // The limit counts bytes of UTF-8: "Kan" takes three and "ä" two, which fills the 5, so "le"
    // is dropped. The ten bytes of "Schlagzeug" then pass because the program sets them.
    SendDlgItemMessage(dialog, editId, EM_LIMITTEXT, 5, 0);
    wt::typeText(item(editId), "Kanäle");
    EXPECT_EQ(textOf(dialog, editId), "Kanä"); // "ä" is two bytes; half a letter is not kept
    SetDlgItemText(dialog, editId, "Schlagzeug");
    EXPECT_EQ(textOf(dialog, editId), "Schlagzeug");
}

TEST_F(EditControl, select_all_selects_the_whole_text) {
    ASSERT_NE(openModeless(), 0);
    SetDlgItemText(dialog, editId, "lied.orv");
    // Start and end travel packed in one value, the start in the low word. An end past the text is
    // drawn back to its length, so 32767 becomes 8 for "lied.orv".
    SendDlgItemMessage(dialog, editId, EM_SETSEL, 0, MAKELONG(0, 32767));
    EXPECT_EQ(SendDlgItemMessage(dialog, editId, EM_GETSEL, 0, 0), MAKELONG(0, 8));
    SendDlgItemMessage(dialog, editId, EM_SETSEL, 0, MAKELONG(5, 8));
    EXPECT_EQ(SendDlgItemMessage(dialog, editId, EM_GETSEL, 0, 0), MAKELONG(5, 8));
}

TEST_F(EditControl, dialog_item_numbers_read_signed_and_unsigned) {
    ASSERT_NE(openModeless(), 0);
    // One conversion each. The ranges are those of 16 bits, -32768 to 32767 signed and 0 to 65535
    // unsigned; blanks may lead but not follow, and whatever fails gives 0 with the flag false.
    struct Case {
        const char* text;
        BOOL isSigned;
        bool translated;
        int value;
    };
    const Case cases[] = {
        {"12", TRUE, true, 12},         {"  12", TRUE, true, 12},      {"-12", TRUE, true, -12},
        {"-12", FALSE, false, 0},       {"65535", FALSE, true, 65535}, {"32767", TRUE, true, 32767},
        {"-32768", TRUE, true, -32768}, {"32768", TRUE, false, 0},     {"65536", FALSE, false, 0},
        {"12a", TRUE, false, 0},        {"12 ", TRUE, false, 0},       {"", TRUE, false, 0},
        {"-", TRUE, false, 0},          {"abc", FALSE, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + (c.isSigned ? "\" signed" : "\" unsigned"));
        SetDlgItemText(dialog, editId, c.text);
        // Neither TRUE nor FALSE, so the comparison below holds only if the call really writes the
        // flag.
        BOOL translated = -1;
        const UINT v = GetDlgItemInt(dialog, editId, &translated, c.isSigned);
        EXPECT_EQ(translated, c.translated ? TRUE : FALSE);
        // A signed result is read through its low 16 bits, so -12 is recognised even where it
        // comes back as 65524.
        EXPECT_EQ(c.isSigned ? static_cast<int>(static_cast<std::int16_t>(v)) : static_cast<int>(v),
                  c.value);
    }
    SetDlgItemInt(dialog, editId, static_cast<UINT>(-5), TRUE);
    EXPECT_EQ(textOf(dialog, editId), "-5");
    // The number is taken as 16 bits: without a sign, -5 reads as 65536 - 5 = 65531.
    SetDlgItemInt(dialog, editId, static_cast<UINT>(-5), FALSE);
    EXPECT_EQ(textOf(dialog, editId), "65531");
    EXPECT_EQ(GetDlgItemInt(dialog, 999, nullptr, TRUE),
              0u); // no such control, no translation asked
    EXPECT_TRUE(rec.commands().empty());
}

using Buttons = DialogTest;

TEST_F(Buttons, program_ticks_are_silent_and_clicks_tick_automatic_boxes_only) {
    ASSERT_NE(openModeless(), 0);
    // Both boxes start ticked by the program, which sends nothing, so the clicks below are the
    // first commands recorded.
    CheckDlgButton(dialog, autoCheckId, 1);
    CheckDlgButton(dialog, plainCheckId, 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, autoCheckId), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, plainCheckId), 1u);
    EXPECT_TRUE(rec.commands().empty());

    // The automatic box flips itself from 1 to 0 and still reports the click. The plain box
    // reports as well but keeps its 1, since nothing here answers the command.
    wt::click(item(autoCheckId));
    EXPECT_EQ(IsDlgButtonChecked(dialog, autoCheckId), 0u);
    wt::click(item(plainCheckId)); // the program decides what a click on a plain box means
    EXPECT_EQ(IsDlgButtonChecked(dialog, plainCheckId), 1u);
    const std::vector<Seen> clicks = rec.commands();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].id, autoCheckId);
    EXPECT_EQ(clicks[1].id, plainCheckId);
    for (const Seen& s : clicks)
        EXPECT_EQ(s.code, BN_CLICKED);

    EnableWindow(item(autoCheckId), FALSE); // a user cannot click what is disabled
    // Neither the tick nor the count of commands may move: a disabled box drops the click
    // altogether.
    wt::click(item(autoCheckId));
    EXPECT_EQ(IsDlgButtonChecked(dialog, autoCheckId), 0u);
    EXPECT_EQ(rec.commands().size(), 2u);
}

TEST_F(Buttons, an_automatic_radio_clears_the_others_of_its_group_only) {
    ASSERT_NE(openModeless(), 0);
    // Clears the buttons from hallId to offId and sets hallId. The mono button is set on its own,
    // so that both groups have a choice before the first click.
    CheckRadioButton(dialog, hallId, offId, hallId);
    CheckDlgButton(dialog, monoId, 1);
    wt::click(item(echoId));
    EXPECT_EQ(IsDlgButtonChecked(dialog, hallId), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, echoId), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, offId), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, monoId), 1u); // another group
    // The counterpart of the click above: now the second group changes and the first must keep its
    // echo button.
    wt::click(item(stereoId));
    EXPECT_EQ(IsDlgButtonChecked(dialog, monoId), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, echoId), 1u);
    EXPECT_EQ(codesFrom(rec.commands(), echoId), std::vector<UINT>{BN_CLICKED});
}

TEST_F(Buttons, push_and_bitmap_buttons_send_their_command) {
    ASSERT_NE(openModeless(), 0);
    // The ids are cast to int because a braced list in a range loop needs elements of one type.
    for (int id : {int(IDOK), int(IDCANCEL), int(sendId), int(bitmapButtonId)})
        wt::click(item(id));
    std::vector<int> ids;
    for (const Seen& s : rec.commands())
        ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<int>{IDOK, IDCANCEL, sendId, bitmapButtonId}));
    // A push button keeps no tick after its click, unlike the boxes and radio buttons.
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDOK), 0u);
}

using ComboBoxes = DialogTest;

TEST_F(ComboBoxes, hold_their_items_and_find_by_prefix_without_telling) {
    ASSERT_NE(openModeless(), 0);
    const HWND combo = item(instrumentId);
    // Adding items selects none, so the current selection below is still CB_ERR.
    for (const char* s : {"Piano 1", "Orgel", "piano 2", "Gitarre"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 3, 0), 3);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(textOf(dialog, instrumentId), "Gitarre");
    char buf[32];
    // The result is the length without the terminator, 5 for "Orgel". Index 4 is one past the last
    // of four items and gives CB_ERR.
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf)), 5);
    EXPECT_STREQ(buf, "Orgel");
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(buf)), CB_ERR);

    // A search starts at the item after start, ignores case and goes round at the end: from 2,
    // "Piano" passes item 3 and finds item 0. A start of -1 begins at the top.
    struct Find {
        int start;
        const char* prefix;
        LRESULT found;
    };
    for (const Find f : {Find{-1, "PIANO", 0}, Find{0, "piano", 2}, Find{2, "Piano", 0},
                         Find{-1, "org", 1}, Find{-1, "Bass", CB_ERR}}) {
        SCOPED_TRACE(f.prefix);
        EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(f.start),
                              reinterpret_cast<LPARAM>(f.prefix)),
                  f.found);
    }
    // Taking the selection away returns CB_ERR even though it works, so the result cannot tell
    // success from failure; the selection and the empty text do.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(textOf(dialog, instrumentId), "");
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(rec.commands().empty());
}

TEST_F(ComboBoxes, a_users_choice_tells_the_dialog_and_a_hidden_box_cannot_be_chosen) {
    ASSERT_NE(openModeless(), 0);
    const HWND combo = item(instrumentId);
    for (const char* s : {"1", "2", "3"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Chooses as a user would. The result is exactly one command, because the focus codes are
    // recorded only when a test sets rec.focusNotes.
    wt::chooseItem(combo, 2);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(textOf(dialog, instrumentId), "3");
    EXPECT_EQ(codesFrom(rec.commands(), instrumentId), std::vector<UINT>{CBN_SELCHANGE});
    ASSERT_EQ(rec.commands().size(), 1u);
    EXPECT_EQ(rec.commands()[0].control, combo);

    ShowWindow(combo, SW_HIDE);
    // With the box hidden the choice has no effect at all: the selection stays at 2 and no second
    // command arrives.
    wt::chooseItem(combo, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(rec.commands().size(), 1u);
}

TEST_F(ComboBoxes, a_sorted_drop_down_sorts_and_its_field_takes_typing) {
    ASSERT_NE(openModeless(), 0);
    const HWND combo = item(nameId);
    // Added out of order and in mixed case. By byte value the capitals would come first and
    // "chorus" last; its place at the front shows that the sort ignores case.
    for (const char* s : {"Hall 2", "chorus", "Echo", "Hall 1"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    std::vector<std::string> order;
    char buf[32];
    for (int i = 0; i < 4; ++i) {
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        order.emplace_back(buf);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"chorus", "Echo", "Hall 1", "Hall 2"}));

    // Limits the field of the combo box as EM_LIMITTEXT does an edit: six bytes leave "Raum g" of
    // what is typed. The items already in the list are not touched.
    SendMessage(combo, CB_LIMITTEXT, 6, 0);
    wt::typeText(combo, "Raum gross");
    EXPECT_EQ(textOf(dialog, nameId), "Raum g");
    EXPECT_EQ(codesFrom(rec.commands(), nameId),
              (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
    // Index 1 counts in sorted order, so it is "Echo" and not "chorus", the second one added. The
    // choice replaces the typed text.
    wt::chooseItem(combo, 1);
    EXPECT_EQ(textOf(dialog, nameId), "Echo");
}

using SpinArrows = DialogTest;

TEST_F(SpinArrows, send_line_codes_then_end_with_the_scroll_bar_in_the_high_word) {
    ASSERT_NE(openModeless(), 0);
    const HWND spin = item(spinId);
    // The flag picks the arrow: true gives the line up, false the line down. Each press and
    // release ends with SB_ENDSCROLL, which makes four codes for two clicks.
    wt::clickSpin(spin, true);
    wt::clickSpin(spin, false);
    const std::vector<Seen> s = rec.scrolls();
    ASSERT_EQ(s.size(), 4u);
    const int codes[] = {SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL};
    for (std::size_t i = 0; i < s.size(); ++i) {
        // For scroll messages the recorder's id holds the scroll code, not the number of a
        // control.
        EXPECT_EQ(s[i].id, codes[i]);
        EXPECT_EQ(s[i].control, spin);
        EXPECT_EQ(GetDlgCtrlID(s[i].control) - 100,
                  editId); // scroll bar 200 + n reports edit 100 + n
    }
    wt::click(spin); // a click is no arrow
    EXPECT_EQ(rec.scrolls().size(), 4u);
}

// Handles messages for at least ms milliseconds. The repeats of a held arrow need a running
// message loop, and the short sleep keeps the wait from using a whole processor. The steady clock
// is not moved by changes of the system time.
void pumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wt::pumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A held arrow repeats while the pointer stays on it, until a modal box or dialog opens: that
// cancels the press (WM_CANCELMODE), which ends with SB_ENDSCROLL and gives up the capture.
TEST_F(SpinArrows, a_held_arrow_repeats_until_a_modal_box_or_dialog_cancels_the_press) {
    ASSERT_NE(openModeless(), 0);
    const HWND spin = item(spinId);
    // A point on the upper arrow, in the spin control's own coordinates. The cursor needs the same
    // point in screen coordinates, hence the converted copy.
    POINT upper{3, 2};
    POINT onScreen = upper;
    ClientToScreen(spin, &onScreen);
    // The arrow repeats only while the pointer is over it, so the cursor has to be there before
    // the button goes down.
    wt::placeCursor(onScreen.x, onScreen.y);
    // Counts afresh from the record at each call, so it can be compared before and after a wait.
    const auto lineUps = [&] {
        int n = 0;
        for (const Seen& s : rec.scrolls())
            n += s.id == SB_LINEUP;
        return n;
    };
    // The two ways to open something modal. Both queue their answer first, because the opening
    // call returns only once the box or dialog has ended.
    const std::function<void()> opensModal[] = {
        [] {
            wt::BoxScript boxes;
            boxes.answer(IDOK);
            MessageBox(0, "Halt", "Fehler", MB_OK);
        },
        [this] {
            wt::DialogScript script;
            script.then([](HWND d) { EndDialog(d, IDOK); });
            DialogBoxParam(testInstance(), MAKEINTRESOURCE(hiddenDialog), owner, nullptr, 0);
        },
    };
    for (const auto& openModal : opensModal) {
        // Each round starts with an empty record, so the counts and the last code belong to this
        // press.
        rec.seen.clear();
        wt::mouseDown(spin, upper.x, upper.y);
        EXPECT_EQ(GetCapture(), spin);
        // At the stated times, repeats fall at 400, 460, 520 and so on up to 700 ms, six at best.
        // Asking for three leaves room for a slow machine.
        pumpFor(700);
        EXPECT_GE(lineUps(), 3) << "the first after 400 ms, then one every 60 ms";
        openModal();
        EXPECT_EQ(GetCapture(), 0);
        ASSERT_FALSE(rec.scrolls().empty());
        EXPECT_EQ(rec.scrolls().back().id, SB_ENDSCROLL);
        // Taken after the cancel. In the 300 ms that follow, a timer still running would add about
        // five more, so an equal count proves that the repeating has stopped.
        const int atCancel = lineUps();
        pumpFor(300);
        // The button is still down from the start of the round; letting go now must not send a
        // second SB_ENDSCROLL.
        wt::mouseUp(spin, upper.x, upper.y);
        EXPECT_EQ(lineUps(), atCancel);
        EXPECT_EQ(rec.scrolls().back().id, SB_ENDSCROLL);
        int ends = 0;
        for (const Seen& s : rec.scrolls())
            ends += s.id == SB_ENDSCROLL;
        EXPECT_EQ(ends, 1) << "the release after the cancel ends nothing more";
    }
    // Gives up the placed cursor once both rounds are done.
    wt::releaseCursor();
}

using ListInDialog = DialogTest;

TEST_F(ListInDialog, a_double_click_reaches_the_dialog_procedure) {
    ASSERT_NE(openModeless(), 0);
    const HWND list = item(listId);
    for (const char* s : {"<< kein >>", "Midi Out 1", "Midi Out 2"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // The first click of the pair selects the row, so LBN_SELCHANGE comes before LBN_DBLCLK and
    // the selection is already 2 when the double click is told.
    wt::doubleClickItem(list, 2);
    EXPECT_EQ(codesFrom(rec.commands(), listId), (std::vector<UINT>{LBN_SELCHANGE, LBN_DBLCLK}));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
}

using FocusNotes = DialogTest;

TEST_F(FocusNotes, a_control_tells_its_dialog_when_it_gets_and_loses_the_focus) {
    // Turns on the recording of focus codes, which the other tests leave off so that they can
    // count commands exactly.
    rec.focusNotes = true;
    ASSERT_NE(openModeless(), 0);
    wt::pumpMessages();
    SendMessage(item(listId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Midi Out 1"));
    SendMessage(item(instrumentId), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Piano"));
    wt::typeText(item(editId), "5");
    wt::chooseItem(item(listId), 0);
    wt::chooseItem(item(instrumentId), 0);
    wt::click(item(sendId)); // a click on a button takes the focus too
    // The control that loses the focus tells it before the next one tells that it got it. The
    // button reports just its click: it takes the focus but sends no focus code.
    const std::vector<std::pair<int, UINT>> expected = {
        {editId, EN_SETFOCUS},         {editId, EN_UPDATE},          {editId, EN_CHANGE},
        {editId, EN_KILLFOCUS},        {listId, LBN_SETFOCUS},       {listId, LBN_SELCHANGE},
        {listId, LBN_KILLFOCUS},       {instrumentId, CBN_SETFOCUS}, {instrumentId, CBN_SELCHANGE},
        {instrumentId, CBN_KILLFOCUS}, {sendId, BN_CLICKED},
    };
    std::vector<std::pair<int, UINT>> seen;
    for (const Seen& s : rec.commands())
        seen.emplace_back(s.id, s.code);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(SendMessage(item(listId), LB_GETCURSEL, 0, 0), 0) << "the list itself keeps it";

    // Focus given by the program, or by Tab, tells the same.
    rec.seen.clear();
    // The focus is still on the button, which says nothing on losing it, so the record begins with
    // the edit's EN_SETFOCUS.
    SetFocus(item(editId));
    SetFocus(item(listId));
    seen.clear();
    for (const Seen& s : rec.commands())
        seen.emplace_back(s.id, s.code);
    EXPECT_EQ(seen, (std::vector<std::pair<int, UINT>>{
                        {editId, EN_SETFOCUS}, {editId, EN_KILLFOCUS}, {listId, LBN_SETFOCUS}}));
}

TEST_F(EditControl, a_lower_case_edit_lowers_what_is_typed_umlauts_included_not_the_programs_text) {
    ASSERT_NE(openModeless(), 0);
    // For a child window the argument in the menu's place is its control id, here 150. Being a
    // child of the dialog, it is destroyed along with it.
    const HWND lower =
        CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_LOWERCASE | ES_AUTOHSCROLL, 0, 0, 60,
                     12, dialog, 150, 0, nullptr);
    // Letters beyond ASCII are lowered as well: "Ä" and "Ü" change, while "ß" and the full stop
    // stay as they are.
    wt::typeText(lower, "ÄRGER ÜBER Straße.ORV");
    EXPECT_EQ(textOf(dialog, 150), "ärger über straße.orv");
    SetWindowText(lower, "LIED.ORV");
    EXPECT_EQ(textOf(dialog, 150), "LIED.ORV");
}
