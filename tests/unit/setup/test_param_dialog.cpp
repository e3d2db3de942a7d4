// The field machinery of the parameter dialogs on the real "Kanal" and "Abstimmen" dialogs: the
// number check, ticking, the spin arrows and collecting into the working entry.
#include "param_dialog_fixture.h"

#include "ids.h"
#include "setting_entry.h"

#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

using namespace orvgs;
using namespace orvialst;

using namespace param_dialog_test;

namespace {

class FieldCheck : public ParamDialogFixture {};

TEST_F(FieldCheck, accepts_only_a_whole_signed_number_and_resets_what_is_none) {
    open(kindChannel);
    struct Case {
        const char* text;
        std::optional<int> value;
        const char* message; // nullptr when accepted
        const char* after;   // the field's text afterwards
    };
    const char* notNumber = textOnlyNumbers;
    const char* outside = "Eingabe außerhalb des Wertebereichs (0 bis 127)!";
    const Case cases[] = {
        {"12", 12, nullptr, "12"},
        {" 12", 12, nullptr, " 12"},
        {"+12", 12, nullptr, "+12"},
        {"0", 0, nullptr, "0"},
        {"12 ", std::nullopt, notNumber, "0"},
        {"12a", std::nullopt, notNumber, "0"},
        {"", std::nullopt, notNumber, "0"},
        {"+", std::nullopt, notNumber, "0"},
        {"-5", std::nullopt, outside, "-5"},
        // 65 548 wraps to 12 in 16 bits: it must stay a number far outside the range
        {"65548", std::nullopt, outside, "65548"},
        {"99999999999999", std::nullopt, outside, "99999999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        if (c.message) boxes.answer(win::IDOK);
        const std::size_t before = boxes.shown().size();
        win::SetDlgItemText(dialog(), 109, c.text);
        EXPECT_EQ(boundParamDialog->checkField(109), c.value);
        if (c.message) {
            ASSERT_EQ(boxes.shown().size(), before + 1);
            expectLastBox(c.message, c.message == notNumber ? notNumberStyle : rangeStyle);
        } else {
            EXPECT_EQ(boxes.shown().size(), before);
        }
        EXPECT_EQ(text(109), c.after);
    }
}

TEST_F(FieldCheck, a_channel_that_is_no_number_becomes_one) {
    open(kindChannel);
    boxes.answer(win::IDOK);
    win::SetDlgItemText(dialog(), 115, "x");
    EXPECT_EQ(boundParamDialog->checkField(115), std::nullopt);
    expectLastBox(textOnlyNumbers, notNumberStyle);
    EXPECT_EQ(text(115), "1");
}

// Each rule's limits are accepted and one beyond either is refused with the rule's message.
TEST_F(FieldCheck, the_ranges_of_kanal_and_abstimmen) {
    struct Rule {
        int dialog;
        RangeRule range;
    };
    const char* tune = "Der Wert zum Stimmen muß zwischen -24 und 24 Halbtönen liegen!";
    const char* fine = "Der Wert zum Feinabstimmen muß zwischen -1000 und 1000 liegen!";
    const char* signed64 = "Eingabe außerhalb des Wertebereichs (-64 bis 63)!";
    const char* unsigned127 = "Eingabe außerhalb des Wertebereichs (0 bis 127)!";
    const Rule rules[] = {
        {kindChannel, {115, 1, 16, "Es gibt nur Kanal 1 bis 16!"}},
        {kindChannel,
         {111, 0, 24, "Der Wert für die Pitch-Amplitude muß zwischen 0 und 24 Halbtönen liegen!"}},
        {kindChannel, {109, 0, 127, unsigned127}},
        {kindChannel, {110, 0, 127, unsigned127}},
        {kindChannel, {101, -64, 63, signed64}},
        {kindChannel, {102, -64, 63, signed64}},
        {kindChannel, {103, -64, 63, signed64}},
        {kindChannel, {104, -64, 63, signed64}},
        {kindChannel, {100, -24, 24, tune}},
        {kindChannel, {106, -1000, 1000, fine}},
        {kindTuning, {100, -24, 24, tune}},
        {kindTuning, {106, -1000, 1000, fine}},
    };
    for (const int kind : {kindChannel, kindTuning}) {
        open(kind);
        for (const Rule& r : rules) {
            if (r.dialog != kind) continue;
            SCOPED_TRACE("dialog " + std::to_string(kind) + " edit " +
                         std::to_string(r.range.edit));
            expectRange(r.range, true);
        }
    }
}

class Ticking : public ParamDialogFixture {};

TEST_F(Ticking, typing_ticks_the_fields_box_and_the_program_never_does) {
    open(kindChannel);
    boundParamDialog->setField(104, 7); // as filling in does
    EXPECT_FALSE(ticked(304));
    type(104, "5");
    EXPECT_TRUE(ticked(304));
    EXPECT_FALSE(ticked(303));
    type(110, "20");
    EXPECT_TRUE(ticked(310));

    // Unticked by hand: still shown, left out of the entry.
    tick(304);
    EXPECT_FALSE(ticked(304));
    EXPECT_EQ(text(104), "5");
    ASSERT_EQ(boundParamDialog->collect(), 1);
    EXPECT_EQ(editor.editEntry->values[slot::cafAmplitude], -1);
    EXPECT_EQ(editor.editEntry->values[slot::cafLfoPitch], 20);
}

class SpinArrows : public ParamDialogFixture {};

TEST_F(SpinArrows, step_by_one_and_tick_even_when_the_value_stays) {
    open(kindChannel);
    spin(111, true); // Pitch 2 -> 3
    EXPECT_EQ(text(111), "3");
    EXPECT_TRUE(ticked(311));
    spin(104, false); // Amplitude 0 -> -1
    EXPECT_EQ(text(104), "-1");
    EXPECT_TRUE(ticked(304));

    boundParamDialog->setField(103, 63);
    boxes.answer(win::IDOK);
    spin(103, true);
    expectLastBox("Eingabe außerhalb des Wertebereichs (-64 bis 63)!", rangeStyle);
    EXPECT_EQ(text(103), "63");
    EXPECT_TRUE(ticked(303));
}

TEST_F(SpinArrows, the_channel_stops_at_sixteen) {
    open(kindChannel);
    boundParamDialog->setField(115, 16);
    boxes.answer(win::IDOK);
    spin(115, true);
    expectLastBox("Es gibt nur Kanal 1 bis 16!", rangeStyle);
    EXPECT_EQ(text(115), "16");
    spin(115, false);
    EXPECT_EQ(text(115), "15");
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(SpinArrows, letters_are_reset_and_not_stepped) {
    open(kindChannel);
    struct Case {
        int edit;
        const char* after;
    };
    for (const Case c : {Case{109, "0"}, Case{115, "1"}, Case{106, "0"}}) {
        SCOPED_TRACE(c.edit);
        type(c.edit, "abc");
        boxes.answer(win::IDOK);
        spin(c.edit, true);
        expectLastBox(textOnlyNumbers, notNumberStyle);
        EXPECT_EQ(text(c.edit), c.after);
    }
}

// Held with the pointer on the lower arrow, the channel steps down by itself until the range
// message; the box cancels the press, so that answering it with the pointer still there brings
// no second box and no further step.
TEST_F(SpinArrows, a_held_arrow_repeats_until_the_range_message_and_not_after_it) {
    open(kindChannel);
    boundParamDialog->setField(115, 3);
    const win::HWND arrows = item(215);
    win::RECT r{};
    win::GetClientRect(arrows, &r);
    win::POINT lower{r.right / 2, r.bottom - 2};
    win::POINT onScreen = lower;
    win::ClientToScreen(arrows, &onScreen);
    win::testing::placeCursor(onScreen.x, onScreen.y);
    boxes.answer(win::IDOK);
    win::testing::mouseDown(arrows, lower.x, lower.y);
    EXPECT_EQ(text(115), "2");
    const auto pumpFor = [](int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            win::testing::pumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    pumpFor(1500);
    EXPECT_EQ(boxes.shown().size(), 1u);
    expectLastBox("Es gibt nur Kanal 1 bis 16!", rangeStyle);
    EXPECT_EQ(text(115), "1");
    EXPECT_EQ(win::GetCapture(), 0);
    win::testing::mouseUp(arrows, lower.x, lower.y);
    pumpFor(300);
    win::testing::releaseCursor();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(text(115), "1");
}

class Collecting : public ParamDialogFixture {};

TEST_F(Collecting, ok_with_a_refused_field_keeps_the_dialog_and_later_stores_only_ticked_values) {
    open(kindChannel);
    type(102, "-10"); // Modulation LFO Rate: collected before the refusal below
    type(109, "128"); // Modulation LFO Pitch, one too high
    boxes.answer(win::IDOK);
    clickButton(win::IDOK);
    expectLastBox("Eingabe außerhalb des Wertebereichs (0 bis 127)!", rangeStyle);
    const win::HWND open = dialog();
    EXPECT_TRUE(win::IsWindow(open));
    EXPECT_EQ(text(109), "128");
    EXPECT_EQ(listCount(), 0);

    type(109, "127");
    tick(302); // no longer wanted, though it is still shown
    clickButton(win::IDOK);
    EXPECT_FALSE(win::IsWindow(open));
    ASSERT_EQ(listCount(), 1);
    const SettingEntry& stored = *editor.entryList;
    EXPECT_EQ(stored.kind, kindChannel);
    SettingEntry expected;
    expected.values[slot::channel] = 1;
    expected.values[slot::modLfoPitch] = 127;
    for (int i = 0; i < slotCount; ++i)
        EXPECT_EQ(stored.values[i], expected.values[i]) << "slot " << i;
}

TEST_F(Collecting, a_new_kanal_dialog_shows_its_defaults_with_every_box_cleared) {
    open(kindChannel);
    struct Shown {
        int edit;
        const char* text;
    };
    for (const Shown s :
         {Shown{115, "1"}, Shown{111, "2"}, Shown{109, "10"}, Shown{100, "0"}, Shown{106, "0"},
          Shown{104, "0"}, Shown{103, "0"}, Shown{110, "0"}, Shown{101, "0"}, Shown{102, "0"}})
        EXPECT_EQ(text(s.edit), s.text) << s.edit;
    for (const int box : {113, 114, 300, 301, 302, 303, 304, 306, 309, 310, 311})
        EXPECT_FALSE(ticked(box)) << box;
    EXPECT_FALSE(win::IsWindowEnabled(item(114)));
}

TEST_F(Collecting, without_a_tick_only_the_channel_remains_and_the_main_window_drops_it) {
    open(kindChannel);
    type(115, "7");
    ASSERT_EQ(boundParamDialog->collect(), 1);
    SettingEntry onlyChannel;
    onlyChannel.kind = kindChannel;
    onlyChannel.values[slot::channel] = 7;
    for (int i = 0; i < slotCount; ++i)
        EXPECT_EQ(editor.editEntry->values[i], onlyChannel.values[i]) << "slot " << i;
    EXPECT_EQ(editor.editEntry->kind, kindChannel);

    clickButton(win::IDOK);
    EXPECT_EQ(dialog(), 0);
    EXPECT_EQ(listCount(), 0);
    EXPECT_TRUE(visible(cmdEditEntry));
}

TEST_F(Collecting, zuruecksetzen_alone_is_an_entry) {
    open(kindChannel);
    tick(113);
    clickButton(win::IDOK);
    ASSERT_EQ(listCount(), 1);
    EXPECT_EQ(editor.entryList->values[slot::resetControllers], 0);
    EXPECT_EQ(editor.entryList->values[slot::channel], 1);
    EXPECT_EQ(editor.entryList->values[slot::activatable], -1);
}

TEST_F(Collecting, a_channel_outside_one_to_sixteen_is_refused_without_any_tick) {
    open(kindChannel);
    for (const char* channel : {"0", "17"}) {
        SCOPED_TRACE(channel);
        type(115, channel);
        boxes.answer(win::IDOK);
        clickButton(win::IDOK);
        expectLastBox("Es gibt nur Kanal 1 bis 16!", rangeStyle);
        EXPECT_NE(dialog(), 0);
        EXPECT_EQ(listCount(), 0);
    }
}

TEST_F(Collecting, abstimmen_stores_key_shift_and_master_tune_with_their_offsets) {
    open(kindTuning);
    type(100, "-3");
    type(106, "-1000");
    clickButton(win::IDOK);
    ASSERT_EQ(listCount(), 1);
    EXPECT_EQ(editor.entryList->kind, kindTuning);
    EXPECT_EQ(editor.entryList->values[slot::keyShift], 61);
    EXPECT_EQ(editor.entryList->values[slot::masterTune], 24);

    clearEntries();
    open(kindTuning);
    clickButton(win::IDOK); // nothing ticked: empty, dropped
    EXPECT_EQ(listCount(), 0);
    EXPECT_EQ(dialog(), 0);
}

TEST_F(Collecting, an_edited_entry_shows_exactly_its_values_and_comes_back_the_same) {
    SettingEntry e;
    e.kind = kindChannel;
    e.values[slot::channel] = 5;
    e.values[slot::coarseTune] = 64 - 12;
    e.values[slot::fineTune] = 1024 + 300;
    e.values[slot::pitchBendRange] = 12;
    e.values[slot::modLfoPitch] = 30;
    e.values[slot::cafTvfCutoff] = 64 + 9;
    e.values[slot::activatable] = 7; // any setting other than -1 comes back as 0
    list({e});
    select(0);
    press(cmdEditEntry);
    ASSERT_NE(boundParamDialog, nullptr);

    struct Shown {
        int edit;
        const char* text;
    };
    for (const Shown s : {Shown{115, "5"}, Shown{100, "-12"}, Shown{106, "300"}, Shown{111, "12"},
                          Shown{109, "30"}, Shown{101, "9"}, Shown{110, "0"}, Shown{104, "0"}})
        EXPECT_EQ(text(s.edit), s.text) << s.edit;
    for (const int box : {114, 300, 306, 311, 309, 301})
        EXPECT_TRUE(ticked(box)) << box;
    for (const int box : {113, 302, 303, 304, 310})
        EXPECT_FALSE(ticked(box)) << box;
    // The controls hold the values now; the working entry is blank until collected.
    EXPECT_EQ(editor.editEntry->kind, kindBlank);
    for (int i = 0; i < slotCount; ++i)
        EXPECT_EQ(editor.editEntry->values[i], -1) << "slot " << i;

    boxes.answer(win::IDYES); // the same entry again: replace it
    clickButton(win::IDOK);
    ASSERT_EQ(listCount(), 1);
    SettingEntry expected = e;
    expected.values[slot::activatable] = 0;
    for (int i = 0; i < slotCount; ++i)
        EXPECT_EQ(editor.entryList->values[i], expected.values[i]) << "slot " << i;
}

// Messages for a window the procedure has not bound (or no longer serves) go nowhere.
TEST_F(Collecting, the_procedure_serves_only_its_bound_window) {
    EXPECT_EQ(boundParamDialog, nullptr);
    EXPECT_EQ(DLGSETPROC(main, win::WM_COMMAND, win::IDOK, 0), 0);
    open(kindChannel);
    EXPECT_EQ(DLGSETPROC(main, win::WM_COMMAND, win::IDCANCEL, 0), 0);
    EXPECT_NE(dialog(), 0);
    EXPECT_EQ(DLGSETPROC(dialog(), win::WM_COMMAND, win::IDCANCEL, 0), 1);
    win::testing::pumpMessages();
    EXPECT_EQ(boundParamDialog, nullptr);
    EXPECT_TRUE(visible(cmdEditEntry)); // the main window heard 142 with 0
}

} // namespace
