// The "Schlagzeug" dialog: its defaults, the note's name kept in step with the note field, the
// ranges of its fields, what OK stores, and the keyboard window playing the dialog's note.
#include "param_dialog_fixture.h"

#include "main_window.h"
#include "resources/param_dialogs.h"
#include "scratch_folder.h"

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

constexpr int noteEdit = 115;
constexpr int noteName = 127;

class DrumNoteDialog : public ParamDialogFixture {};

TEST_F(DrumNoteDialog, a_new_dialog_shows_note_50_hohe_tom_and_its_defaults) {
    open(kindDrum);
    char title[20] = {};
    win::GetWindowText(dialog(), title, sizeof title);
    EXPECT_STREQ(title, "Schlagzeug"); // how the keyboard window recognises it
    EXPECT_EQ(text(noteEdit), "50");
    EXPECT_EQ(text(noteName), "Hohe Tom");
    for (const auto& [edit, shown] :
         {std::pair{109, "127"}, {110, "80"}, {111, "80"}, {102, "0"}, {101, "0"}})
        EXPECT_EQ(text(edit), shown) << edit;
    for (const int box : {301, 302, 309, 310, 311})
        EXPECT_FALSE(ticked(box)) << box;
}

TEST_F(DrumNoteDialog, typing_a_note_shows_its_name_and_anything_else_none) {
    open(kindDrum);
    const std::string hyphens(16, '-');
    const std::pair<const char*, std::string> cases[] = {
        {"36", "Bass-Drum"},
        {"27", "Q"},
        {"88", "Applaus"},
        {"84", hyphens},
        {" 38", "Akustische Snare"},
        {"+61", "Bongo tief"},
        {"26", ""},
        {"89", ""},
        {"abc", ""},
        {"", ""},
        {"36x", ""},
        {"-36", ""},
    };
    for (const auto& [typed, name] : cases) {
        SCOPED_TRACE(std::string("typed '") + typed + "'");
        type(noteEdit, typed); // no message while typing: the fixture fails on any box
        EXPECT_EQ(text(noteName), name);
        EXPECT_FALSE(ticked(315));
    }
}

TEST_F(DrumNoteDialog, the_arrows_stop_at_27_and_88_and_keep_the_name) {
    open(kindDrum);
    type(noteEdit, "87");
    spin(noteEdit, true);
    EXPECT_EQ(text(noteEdit), "88");
    EXPECT_EQ(text(noteName), "Applaus");
    boxes.answer(win::IDOK);
    spin(noteEdit, true);
    expectLastBox("Es gibt nur Schlagzeug-Ton 27 bis 88!", rangeStyle);
    EXPECT_EQ(text(noteEdit), "88");
    EXPECT_EQ(text(noteName), "Applaus");

    type(noteEdit, "27");
    boxes.answer(win::IDOK);
    spin(noteEdit, false);
    expectLastBox("Es gibt nur Schlagzeug-Ton 27 bis 88!", rangeStyle);
    EXPECT_EQ(text(noteEdit), "27");
    EXPECT_EQ(text(noteName), "Q");
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(DrumNoteDialog, a_note_that_is_no_number_becomes_50_with_its_name) {
    open(kindDrum);
    type(noteEdit, "Tom");
    EXPECT_EQ(text(noteName), "");
    boxes.answer(win::IDOK);
    spin(noteEdit, true); // refused before any step
    expectLastBox(textOnlyNumbers, notNumberStyle);
    EXPECT_EQ(text(noteEdit), "50");
    EXPECT_EQ(text(noteName), "Hohe Tom");

    type(noteEdit, "x");
    boxes.answer(win::IDOK);
    clickButton(win::IDOK);
    expectLastBox(textOnlyNumbers, notNumberStyle);
    EXPECT_EQ(text(noteEdit), "50");
    EXPECT_EQ(text(noteName), "Hohe Tom");
    EXPECT_NE(dialog(), 0);
    EXPECT_EQ(listCount(), 0);
}

// Each field's limits are accepted and one beyond either is refused with the field's message.
TEST_F(DrumNoteDialog, the_ranges_of_note_balance_pitch_and_levels) {
    open(kindDrum);
    const char* signed64 = "Eingabe außerhalb des Wertebereichs (-64 bis 63)!";
    const char* unsigned127 = "Eingabe außerhalb des Wertebereichs (0 bis 127)!";
    for (const RangeRule r :
         {RangeRule{noteEdit, 27, 88, "Es gibt nur Schlagzeug-Ton 27 bis 88!"},
          RangeRule{101, -64, 63, signed64}, RangeRule{102, -64, 63, signed64},
          RangeRule{109, 0, 127, unsigned127}, RangeRule{110, 0, 127, unsigned127},
          RangeRule{111, 0, 127, unsigned127}}) {
        SCOPED_TRACE("edit " + std::to_string(r.edit));
        expectRange(r, true);
    }
}

TEST_F(DrumNoteDialog, ok_stores_the_note_and_the_ticked_values_with_pan_and_pitch_offset) {
    open(kindDrum);
    clickButton(win::IDOK); // only the note: empty, dropped
    EXPECT_EQ(dialog(), 0);
    EXPECT_EQ(listCount(), 0);

    struct Case {
        int pan, pitch, panStored, pitchStored;
    };
    for (const Case c : {Case{-64, 63, 0, 127}, Case{1, -1, 65, 63}}) {
        SCOPED_TRACE(c.pan);
        clearEntries();
        open(kindDrum);
        type(noteEdit, "36");
        type(102, std::to_string(c.pan));
        type(101, std::to_string(c.pitch));
        type(110, "0");
        clickButton(win::IDOK);
        ASSERT_EQ(listCount(), 1);
        SettingEntry want;
        want.kind = kindDrum;
        want.values[slot::note] = 36;
        want.values[slot::drumPan] = static_cast<std::int16_t>(c.panStored);
        want.values[slot::drumPitch] = static_cast<std::int16_t>(c.pitchStored);
        want.values[slot::drumChorusSend] = 0;
        expectStored(want);
    }
}

TEST_F(DrumNoteDialog, an_existing_entry_shows_its_note_name_and_values_and_comes_back_the_same) {
    SettingEntry e;
    e.kind = kindDrum;
    e.values[slot::note] = 38;
    e.values[slot::drumPan] = 64 - 20;
    e.values[slot::drumReverbSend] = 100;
    openEntry(e);
    EXPECT_EQ(text(noteEdit), "38");
    EXPECT_EQ(text(noteName), "Akustische Snare");
    EXPECT_EQ(text(102), "-20");
    EXPECT_EQ(text(111), "100");
    EXPECT_EQ(text(109), "127"); // not in the entry: the default, unticked
    for (const auto& [box, on] :
         {std::pair{302, true}, {311, true}, {301, false}, {309, false}, {310, false}})
        EXPECT_EQ(ticked(box), on) << box;

    boxes.answer(win::IDYES); // the same note: replace it
    clickButton(win::IDOK);
    ASSERT_EQ(listCount(), 1);
    expectStored(e);
}

// The keyboard window, opened from the main window, plays the dialog's note on its pads.
class DrumNoteKeyboard : public ParamDialogFixture {
  protected:
    void clickPad(int pad) {
        const win::HWND kb = keyboardWindow();
        ASSERT_NE(kb, 0);
        const int x = 425 + 17 * (pad % 3), y = 17 + 17 * (pad / 3);
        win::testing::mouseDown(kb, x, y);
        win::testing::mouseUp(kb, x, y);
        win::testing::pumpMessages();
    }
    using Bytes = std::vector<win::BYTE>;
};

TEST_F(DrumNoteKeyboard, pads_play_the_note_the_dialog_shows_whichever_opened_first) {
    press(cmdKeyboard);
    ASSERT_NE(keyboardWindow(), 0);
    open(kindDrum); // the main window tells the keyboard about it
    midi.clear();
    clickPad(4);
    type(noteEdit, "36");
    clickPad(0);
    spin(noteEdit, true);
    clickPad(8);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x99, 50, 100, 0x99, 36, 100, 0x99, 37, 100}));

    open(kindChannel); // another kind: the keyboard forgets the drum dialog
    midi.clear();
    clickPad(0);
    EXPECT_EQ(midi.sentBytes(), Bytes{});

    open(kindDrum);
    type(noteEdit, "42");
    press(cmdKeyboard); // closed and opened again, now after the dialog
    press(cmdKeyboard);
    ASSERT_NE(keyboardWindow(), 0);
    midi.clear();
    clickPad(2);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x99, 42, 100}));
}

TEST(DrumNoteDialogTemplate, is_sound) {
    EXPECT_EQ(win::validateDialog(drumDialogTemplate()), std::vector<std::string>{});
}

TEST_F(DrumNoteDialog, screenshot) {
    press(cmdToggleLayout); // the whole dialog, with its own buttons
    open(kindDrum);
    type(noteEdit, "71"); // the longest name
    type(102, "-64");
    const std::string folder = orvtest::screenshotFolder();
    EXPECT_TRUE(win::testing::saveScreenshot(dialog(), folder + "/schlagzeug_dialog.png"));
}

} // namespace
