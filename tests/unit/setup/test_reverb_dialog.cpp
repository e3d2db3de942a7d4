// The "Hall / Echo" and "Chorus" dialogs: their defaults, the type list that offers the echo
// parameters only for the echo types, the 0..127 range and what OK stores.
#include "param_dialog_fixture.h"

#include "resources/param_dialogs.h"
#include "scratch_folder.h"

#include <win/dialog_template.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace orvgs;
using namespace orvialst;

using namespace param_dialog_test;

namespace {

constexpr int typeList = 115;
constexpr int echoControls[] = {111, 112, 211, 212, 311, 312};
constexpr int otherControls[] = {109, 110, 209, 210, 309, 310};

class ReverbDialog : public ParamDialogFixture {
  protected:
    int selectedType() const {
        return static_cast<int>(win::SendMessage(item(typeList), win::CB_GETCURSEL, 0, 0));
    }
    void chooseType(int type) {
        win::testing::chooseItem(item(typeList), type);
        win::testing::pumpMessages();
    }
    void expectEcho(bool enabled) const {
        for (const int id : echoControls)
            EXPECT_EQ(win::IsWindowEnabled(item(id)) != 0, enabled) << id;
        for (const int id : otherControls)
            EXPECT_TRUE(win::IsWindowEnabled(item(id))) << id;
    }
};

TEST_F(ReverbDialog, a_new_dialog_shows_halle_2_and_ok_stores_the_type_alone) {
    open(kindReverb);
    EXPECT_EQ(selectedType(), 4);
    EXPECT_EQ(text(typeList), "Halle 2");
    for (const auto& [edit, shown] : {std::pair{109, "64"}, {110, "64"}, {111, "64"}, {112, "0"}})
        EXPECT_EQ(text(edit), shown) << edit;
    for (const int box : {309, 310, 311, 312})
        EXPECT_FALSE(ticked(box)) << box;
    expectEcho(false);

    clickButton(win::IDOK);
    EXPECT_EQ(dialog(), 0);
    ASSERT_EQ(listCount(), 1); // a reverb entry carries its type: never empty
    SettingEntry want;
    want.kind = kindReverb;
    want.values[slot::reverbType] = 4;
    expectStored(want);
}

TEST_F(ReverbDialog, the_list_holds_the_eight_types_and_only_the_echo_types_offer_echo) {
    open(kindReverb);
    const char* names[] = {"Raum 1",  "Raum 2", "Raum 3", "Halle 1",
                           "Halle 2", "Ebene",  "Echo",   "Echo (Bal.)"};
    ASSERT_EQ(win::SendMessage(item(typeList), win::CB_GETCOUNT, 0, 0), 8);
    for (int type = 0; type < 8; ++type) {
        SCOPED_TRACE(names[type]);
        chooseType(type);
        EXPECT_EQ(selectedType(), type);
        EXPECT_EQ(text(typeList), names[type]);
        expectEcho(type >= 6);
    }
}

TEST_F(ReverbDialog, choosing_echo_unticks_its_fields_and_another_type_keeps_their_ticks) {
    open(kindReverb);
    chooseType(6); // "Echo"
    expectEcho(true);
    type(111, "30");
    type(112, "10");
    EXPECT_TRUE(ticked(311));
    EXPECT_TRUE(ticked(312));

    chooseType(7); // an echo type again: the echo values start over
    EXPECT_FALSE(ticked(311));
    EXPECT_FALSE(ticked(312));
    EXPECT_EQ(text(111), "30");
    type(111, "40");
    EXPECT_TRUE(ticked(311));

    chooseType(0); // "Raum 1": disabled, tick and value kept, and stored
    expectEcho(false);
    EXPECT_TRUE(ticked(311));
    clickButton(win::IDOK);
    ASSERT_EQ(listCount(), 1);
    SettingEntry want;
    want.kind = kindReverb;
    want.values[slot::reverbType] = 0;
    want.values[slot::reverbDelayTime] = 40;
    expectStored(want);
}

TEST_F(ReverbDialog, an_entry_of_an_echo_type_opens_with_the_echo_fields_enabled) {
    SettingEntry e;
    e.kind = kindReverb;
    e.values[slot::reverbType] = 7;
    e.values[slot::reverbLevel] = 100;
    e.values[slot::reverbFeedback] = 5;
    openEntry(e);
    EXPECT_EQ(text(typeList), "Echo (Bal.)");
    expectEcho(true);
    EXPECT_EQ(text(109), "100");
    EXPECT_EQ(text(112), "5");
    EXPECT_EQ(text(110), "64");
    for (const auto& [box, on] : {std::pair{309, true}, {310, false}, {311, false}, {312, true}})
        EXPECT_EQ(ticked(box), on) << box;

    boxes.answer(win::IDYES); // the same entry: replace it
    clickButton(win::IDOK);
    ASSERT_EQ(listCount(), 1);
    expectStored(e);
}

TEST_F(ReverbDialog, a_stored_echo_value_under_another_type_is_shown_ticked_but_disabled) {
    SettingEntry e;
    e.kind = kindReverb;
    e.values[slot::reverbType] = 3;
    e.values[slot::reverbDelayTime] = 77;
    openEntry(e);
    EXPECT_EQ(text(typeList), "Halle 1");
    expectEcho(false);
    EXPECT_TRUE(ticked(311));
    EXPECT_EQ(text(111), "77");
}

TEST_F(ReverbDialog, a_type_outside_the_list_selects_nothing_and_ok_waits_for_one) {
    SettingEntry e;
    e.kind = kindReverb;
    e.values[slot::reverbType] = 9;
    openEntry(e);
    EXPECT_EQ(selectedType(), -1);
    const win::HWND open = dialog();
    clickButton(win::IDOK); // no message either: the fixture fails on any unexpected box
    EXPECT_TRUE(win::IsWindow(open));
    EXPECT_EQ(boundParamDialog->collect(), 0);

    chooseType(5);
    boxes.answer(win::IDYES); // replaces the listed entry
    clickButton(win::IDOK);
    EXPECT_FALSE(win::IsWindow(open));
    ASSERT_EQ(listCount(), 1);
    EXPECT_EQ(editor.entryList->values[slot::reverbType], 5);
}

// Enter and Escape in the open type list only close it; with the list closed, Enter is OK again.
TEST_F(ReverbDialog, enter_and_escape_in_the_open_type_list_only_close_it) {
    open(kindReverb);
    const win::HWND list = item(typeList);
    const win::HWND open = dialog();
    win::SetFocus(list);
    struct Case {
        win::UINT key;
        int typeAfter;
    };
    for (const Case c : {Case{win::VK_RETURN, 5}, Case{win::VK_ESCAPE, 5}}) {
        SCOPED_TRACE(c.key);
        win::SendMessage(list, win::CB_SHOWDROPDOWN, win::TRUE, 0);
        win::testing::keyDown(list, win::VK_DOWN);
        win::testing::keyDown(list, c.key);
        EXPECT_TRUE(win::IsWindow(open));
        EXPECT_EQ(selectedType(), c.typeAfter);
        EXPECT_EQ(listCount(), 0);
    }
    EXPECT_EQ(text(typeList), "Ebene");
    // The same keys as the toolkit delivers them, to the open list's popup.
    for (const Case c : {Case{win::VK_RETURN, 6}, Case{win::VK_ESCAPE, 6}}) {
        SCOPED_TRACE(c.key);
        win::SendMessage(list, win::CB_SHOWDROPDOWN, win::TRUE, 0);
        win::testing::pressKey(win::VK_DOWN);
        win::testing::pressKey(c.key);
        EXPECT_TRUE(win::IsWindow(open));
        EXPECT_EQ(selectedType(), c.typeAfter);
        EXPECT_EQ(listCount(), 0);
    }
    EXPECT_EQ(text(typeList), "Echo");
    win::testing::keyDown(list, win::VK_RETURN);
    EXPECT_FALSE(win::IsWindow(open));
    ASSERT_EQ(listCount(), 1);
    EXPECT_EQ(editor.entryList->values[slot::reverbType], 6);
}

class ChorusDialog : public ParamDialogFixture {};

TEST_F(ChorusDialog, a_new_dialog_shows_its_defaults_and_ok_without_a_tick_stores_nothing) {
    open(kindChorus);
    for (const auto& [edit, shown] :
         {std::pair{109, "64"}, {110, "20"}, {111, "20"}, {112, "3"}, {113, "20"}})
        EXPECT_EQ(text(edit), shown) << edit;
    for (const int box : {309, 310, 311, 312, 313})
        EXPECT_FALSE(ticked(box)) << box;
    clickButton(win::IDOK);
    EXPECT_EQ(dialog(), 0);
    EXPECT_EQ(listCount(), 0); // empty: dropped
}

TEST_F(ChorusDialog, ticked_values_are_stored_as_entered_and_come_back_the_same) {
    open(kindChorus);
    type(113, "127");
    type(111, "0");
    spin(112, true); // the rate 3 -> 4, ticked by the arrow
    clickButton(win::IDOK);
    SettingEntry want;
    want.kind = kindChorus;
    want.values[slot::chorusDepth] = 127;
    want.values[slot::chorusDelay] = 0;
    want.values[slot::chorusRate] = 4;
    expectStored(want);

    clearEntries();
    openEntry(want);
    EXPECT_EQ(text(113), "127");
    EXPECT_EQ(text(112), "4");
    EXPECT_EQ(text(109), "64"); // not in the entry: the default, unticked
    EXPECT_FALSE(ticked(309));
    EXPECT_TRUE(ticked(311));
}

// Every value field of both dialogs takes 0..127 and refuses one beyond either end.
TEST_F(ChorusDialog, every_field_of_both_dialogs_takes_0_to_127) {
    const char* message = "Eingabe außerhalb des Wertebereichs (0 bis 127)!";
    struct Fields {
        int kind, first, last;
    };
    for (const Fields f : {Fields{kindReverb, 109, 112}, Fields{kindChorus, 109, 113}}) {
        open(f.kind);
        for (int edit = f.first; edit <= f.last; ++edit) {
            SCOPED_TRACE("dialog " + std::to_string(f.kind) + " edit " + std::to_string(edit));
            for (const int ok : {0, 127}) {
                boundParamDialog->setField(edit, ok);
                EXPECT_EQ(boundParamDialog->checkField(edit), ok);
            }
            for (const int refused : {-1, 128}) {
                boxes.answer(win::IDOK);
                boundParamDialog->setField(edit, refused);
                EXPECT_EQ(boundParamDialog->checkField(edit), std::nullopt);
                expectLastBox(message, rangeStyle);
            }
        }
    }
}

TEST_F(ChorusDialog, a_rate_of_128_is_refused_on_ok_and_the_dialog_stays) {
    open(kindChorus);
    type(112, "128");
    boxes.answer(win::IDOK);
    clickButton(win::IDOK);
    expectLastBox("Eingabe außerhalb des Wertebereichs (0 bis 127)!", rangeStyle);
    EXPECT_NE(dialog(), 0);
    EXPECT_EQ(text(112), "128");
    EXPECT_EQ(listCount(), 0);
}

TEST(EffectDialogTemplates, are_sound) {
    EXPECT_EQ(win::validateDialog(reverbDialogTemplate()), std::vector<std::string>{});
    EXPECT_EQ(win::validateDialog(chorusDialogTemplate()), std::vector<std::string>{});
}

TEST_F(ReverbDialog, screenshots_of_hall_echo_and_chorus) {
    press(cmdToggleLayout); // the whole dialog, with its own buttons
    const std::string folder = orvtest::screenshotFolder();
    open(kindReverb);
    chooseType(7); // the longest name, the echo fields enabled
    EXPECT_TRUE(win::testing::saveScreenshot(dialog(), folder + "/hall_echo_dialog.png"));
    open(kindChorus);
    EXPECT_TRUE(win::testing::saveScreenshot(dialog(), folder + "/chorus_dialog.png"));
}

} // namespace
