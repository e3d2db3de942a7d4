// The parameter dialogs with the main window: its Eintrag, Liste and MIDI Senden buttons on an
// open dialog, the dialog's own buttons, where the dialog goes in each layout, and its template.
#include "param_dialog_fixture.h"

#include "ids.h"
#include "resources/button_pictures.h"
#include "resources/param_dialogs.h"
#include "scratch_folder.h"
#include "setting_entry.h"

#include <win/bwcc.h>
#include <win/dialog_template.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace orvgs;
using namespace orvialst;

using namespace param_dialog_test;

namespace {

class WithMainWindow : public ParamDialogFixture {
  protected:
    // Measures the whole window including its frame, not just the client area, to match the sizes
    // computed in the layout test.
    win::POINT sizeOf(win::HWND w) const {
        win::RECT r{};
        win::GetWindowRect(w, &r);
        return win::POINT{r.right - r.left, r.bottom - r.top};
    }
};

TEST_F(WithMainWindow, eintrag_stores_and_keeps_the_dialog_liste_closes_it) {
    open(kindChannel);
    type(111, "12");
    press(cmdStoreEntry);
    ASSERT_EQ(listCount(), 1);
    EXPECT_EQ(editor.entryList->values[slot::pitchBendRange], 12);
    // Storing from the main window leaves the dialog open, so the next entry can start from the
    // values it still shows.
    EXPECT_NE(dialog(), 0);
    EXPECT_TRUE(visible(cmdStoreEntry));

    type(115, "2");
    press(cmdStoreEntry); // another channel: a second entry, still open
    EXPECT_EQ(listCount(), 2);
    EXPECT_NE(dialog(), 0);

    const win::HWND open = dialog();
    type(110, "40");
    // Going back to the list closes the dialog without collecting it: the 40 just typed is lost
    // and the count stays at 2.
    press(cmdBackToList);
    EXPECT_FALSE(win::IsWindow(open));
    EXPECT_EQ(boundParamDialog, nullptr);
    EXPECT_EQ(listCount(), 2);
    EXPECT_TRUE(visible(cmdEditEntry));
    // The working entry goes away together with the dialog, so code that runs without an open
    // dialog must expect a null pointer here.
    EXPECT_EQ(editor.editEntry, nullptr);
}

TEST_F(WithMainWindow, midi_senden_sends_the_dialogs_values_or_tells_there_are_none) {
    open(kindChannel);
    boxes.answer(win::IDOK);
    press(cmdSendEntry); // only the channel: nothing to send
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, "Keine Midi-Daten vorhanden!");
    EXPECT_TRUE(midiCalls().empty());

    type(111, "12");
    press(cmdSendEntry);
    // The whole sequence is compared: the device is opened and closed again around a single send.
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"open", "send", "close"}));
    EXPECT_NE(dialog(), 0);
    EXPECT_EQ(listCount(), 0);
}

TEST_F(WithMainWindow, a_refused_field_stops_midi_senden) {
    open(kindTuning);
    type(100, "25");
    boxes.answer(win::IDOK);
    press(cmdSendEntry);
    expectLastBox("Der Wert zum Stimmen muß zwischen -24 und 24 Halbtönen liegen!", rangeStyle);
    // The fields are checked before the device is touched; a refused 25 does not even lead to an
    // "open".
    EXPECT_TRUE(midiCalls().empty());
}

// No caption bar shows it, but a window manager's task list names each dialog window.
TEST_F(WithMainWindow, every_dialog_window_is_named_after_its_dialog) {
    const std::pair<int, const char*> names[] = {
        {kindChannel, "Kanal"},    {kindDrum, "Schlagzeug"},    {kindAssign, "Stimmenverteilung"},
        {kindTuning, "Abstimmen"}, {kindReverb, "Hall / Echo"}, {kindChorus, "Chorus"}};
    for (const auto& [kind, name] : names) {
        SCOPED_TRACE(name);
        open(kind);
        char title[64] = {};
        win::GetWindowText(dialog(), title, sizeof title);
        EXPECT_STREQ(title, name);
    }
}

// After a refusal the keys go back to the field in error, its text selected to be typed over.
TEST_F(WithMainWindow, a_refused_field_has_the_focus_again_with_its_text_selected) {
    struct Case {
        const char* typed;
        const char* message;
        const char* shown; // what the field holds afterwards
    };
    for (const Case& c : {Case{"70", "Eingabe außerhalb des Wertebereichs (-64 bis 63)!", "70"},
                          Case{"7x", "Es sind nur Zahlen als Eingabe zugelassen.", "0"}}) {
        SCOPED_TRACE(c.typed);
        open(kindChannel);
        type(101, c.typed);
        type(109, "5");
        win::SetFocus(item(109));
        boxes.answer(win::IDOK);
        clickButton(win::IDOK);
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().text, c.message);
        EXPECT_EQ(text(101), c.shown);
        EXPECT_EQ(win::GetFocus(), item(101));
        const auto selection =
            static_cast<win::DWORD>(win::SendMessage(item(101), win::EM_GETSEL, 0, 0));
        EXPECT_EQ(win::LOWORD(selection), 0);
        EXPECT_EQ(win::HIWORD(selection), std::string(c.shown).size());
        boxes.clear();
    }
}

TEST_F(WithMainWindow, its_own_buttons_in_the_small_layout) {
    press(cmdToggleLayout);
    open(kindChannel);
    type(104, "5");
    clickButton(500); // Senden: through the main window
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"open", "send", "close"}));
    EXPECT_NE(dialog(), 0);

    const win::HWND open = dialog();
    clickButton(win::IDCANCEL);
    EXPECT_FALSE(win::IsWindow(open));
    EXPECT_EQ(listCount(), 0);
    press(cmdToggleLayoutSmall);
    EXPECT_TRUE(visible(cmdEditEntry)) << "back to the list's buttons";
    EXPECT_FALSE(visible(cmdStoreEntry));
}

TEST_F(WithMainWindow, a_kind_button_replaces_the_open_dialog_without_storing) {
    open(kindChannel);
    const win::HWND first = dialog();
    type(111, "12");
    open(kindTuning);
    EXPECT_FALSE(win::IsWindow(first));
    EXPECT_EQ(listCount(), 0);
    // The second dialog starts from its own defaults and takes nothing over from the one it
    // replaced.
    EXPECT_EQ(text(100), "0");
}

TEST_F(WithMainWindow, placed_over_the_list_or_beside_the_narrow_window) {
    const win::LONG units = win::GetDialogBaseUnits();
    const int bx = win::LOWORD(units), by = win::HIWORD(units);
    open(kindChannel);
    EXPECT_EQ(placeOf(dialog()).x, (332 - 132 * bx / 4) / 2);
    EXPECT_EQ(placeOf(dialog()).y, 32);
    EXPECT_EQ(sizeOf(dialog()).x, 133 * bx / 4);
    EXPECT_EQ(sizeOf(dialog()).y, 99 * by / 8);

    press(cmdToggleLayout);
    open(kindTuning); // placed by itself when it opens, too
    const int above =
        win::GetSystemMetrics(win::SM_CYCAPTION) + win::GetSystemMetrics(win::SM_CYBORDER);
    EXPECT_EQ(placeOf(dialog()).x, smallWindowWidth - 1);
    EXPECT_EQ(placeOf(dialog()).y, -above);
    EXPECT_EQ(sizeOf(dialog()).x, 174 * bx / 4);
    EXPECT_EQ(sizeOf(dialog()).y, 99 * by / 8);
}

TEST(ParamDialogTemplates, sound_but_for_the_hidden_aktivierbar_box) {
    const std::vector<std::string> channel = win::validateDialog(channelDialogTemplate());
    // An assertion, because the next line reads the first element. Exactly one problem is
    // tolerated, and it has to be the one about control 114.
    ASSERT_EQ(channel.size(), 1u);
    EXPECT_NE(channel[0].find("114"), std::string::npos) << channel[0];
    EXPECT_TRUE(win::validateDialog(tuningDialogTemplate()).empty());
}

// A box's title stands on the box's top line, as a group's title does, not inside the box: the
// line runs through the title's height, and the title starts inside the box's width.
TEST(ParamDialogTemplates, box_titles_stand_on_the_top_line_of_their_box) {
    struct Case {
        const win::DialogTemplate& dialog;
        const char* title;
    };
    const Case cases[] = {
        {channelDialogTemplate(), "Controller"},
        {channelDialogTemplate(), "Stimmen"},
        {channelDialogTemplate(), "Channel Aftertouch"},
        {channelDialogTemplate(), "Modulation"},
        {tuningDialogTemplate(), "Stimmen"},
        {drumDialogTemplate(), "Lautstärke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const win::DialogItem* title = nullptr;
        for (const win::DialogItem& i : c.dialog.items)
            if (std::string(i.className) == "BorStatic" && std::string(i.text) == c.title)
                title = &i;
        ASSERT_NE(title, nullptr);
        // Its box: the nearest frame whose top is at most a line below the title's top.
        const win::DialogItem* box = nullptr;
        for (const win::DialogItem& i : c.dialog.items)
            if (std::string(i.className) == "BorShade" && (i.style & 0x0F) != win::BSS_HDIP &&
                (i.style & 0x0F) != win::BSS_VDIP && i.x <= title->x && title->x < i.x + i.cx &&
                i.y <= title->y + title->cy && (!box || i.y > box->y))
                box = &i;
        ASSERT_NE(box, nullptr);
        EXPECT_GT(box->y, title->y);
        EXPECT_LT(box->y, title->y + title->cy);
    }
}

// The send button shows its picture whole: at its real size the picture fits it.
TEST_F(WithMainWindow, the_send_button_is_the_size_of_its_picture) {
    press(cmdToggleLayout);
    for (const int kind : {kindChannel, kindDrum, kindAssign, kindTuning, kindReverb, kindChorus}) {
        SCOPED_TRACE(kind);
        open(kind);
        win::RECT r{};
        win::GetClientRect(item(dialogSendButton), &r);
        EXPECT_GE(r.right, sendButtonLabel.width);
        EXPECT_GE(r.bottom, sendButtonLabel.height);
        EXPECT_LE(r.bottom - sendButtonLabel.height, 2); // no wide grey margin around it
    }
    const std::string folder = orvtest::screenshotFolder();
    win::SetFocus(item(win::IDOK));
    EXPECT_TRUE(
        win::testing::saveScreenshot(item(dialogSendButton), folder + "/senden_button.png"));
    win::SetFocus(item(dialogSendButton));
    EXPECT_TRUE(
        win::testing::saveScreenshot(item(dialogSendButton), folder + "/senden_button_focus.png"));
}

TEST_F(WithMainWindow, screenshots_of_kanal_and_abstimmen) {
    press(cmdToggleLayout); // the whole dialog, with its own buttons
    open(kindChannel);
    const std::string folder = orvtest::screenshotFolder();
    boundParamDialog->setField(106, -1000); // the widest values must fit their boxes
    boundParamDialog->setField(101, -64);
    EXPECT_TRUE(win::testing::saveScreenshot(dialog(), folder + "/kanal_dialog.png"));
    open(kindTuning);
    boundParamDialog->setField(106, -1000);
    EXPECT_TRUE(win::testing::saveScreenshot(dialog(), folder + "/abstimmen_dialog.png"));
}

} // namespace
