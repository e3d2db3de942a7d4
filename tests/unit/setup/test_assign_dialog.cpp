// The "Stimmenverteilung" dialog: one row per part with its receive channel and its voices, one
// box for the whole voice reserve, the limit of 26 voices on every path that collects, and the
// two bytes each slot packs.
#include "param_dialog_fixture.h"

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

constexpr int reserveBox = 316;
constexpr int channelEdit(int row) {
    return 100 + row;
}
constexpr int voicesEdit(int row) {
    return 116 + row;
}
constexpr int rowBox(int row) {
    return 300 + row;
}

const char* voicesMessage = "Anzahl der Stimmen pro Kanal muß zwischen 0 und 26 liegen!";
const char* channelMessage = "Kanalnummer muß zwischen\n0 (= kein) und 16 liegen!";

// Row i is part address i: part 10 first, then 1..9 and 11..16.
constexpr int partOfRow[16] = {10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16};
constexpr int defaultVoices[16] = {2, 6, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0};

class AssignDialog : public ParamDialogFixture {
  protected:
    SettingEntry assign(std::initializer_list<std::pair<int, std::int16_t>> slots) const {
        SettingEntry e;
        e.kind = kindAssign;
        for (const auto& [i, word] : slots)
            e.values[i] = word;
        return e;
    }
    SettingEntry reserveOnly(const int (&voices)[16]) const {
        SettingEntry e;
        e.kind = kindAssign;
        for (int i = 0; i < 16; ++i)
            e.values[i] = assignWord(rxNoAssignment, voices[i]);
        return e;
    }
};

TEST_F(AssignDialog, a_new_dialog_shows_each_parts_own_channel_and_24_voices_nothing_ticked) {
    open(kindAssign);
    for (int row = 0; row < 16; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(text(channelEdit(row)), std::to_string(partOfRow[row]));
        EXPECT_EQ(text(voicesEdit(row)), std::to_string(defaultVoices[row]));
        const std::string part = std::to_string(partOfRow[row]);
        EXPECT_EQ(text(rowBox(row)), (part.size() == 1 ? "  " : "") + part + " >");
        EXPECT_FALSE(ticked(rowBox(row)));
    }
    EXPECT_EQ(text(reserveBox), "Stimmen-Reservierung");
    EXPECT_FALSE(ticked(reserveBox));
}

TEST_F(AssignDialog, a_channel_ticks_its_row_and_any_voices_field_the_reserve) {
    open(kindAssign);
    type(channelEdit(15), "3"); // also the last row, whose edit is 115
    EXPECT_TRUE(ticked(rowBox(15)));
    spin(channelEdit(0), true);
    EXPECT_TRUE(ticked(rowBox(0)));
    EXPECT_EQ(text(channelEdit(0)), "11");
    for (int row = 1; row < 15; ++row)
        EXPECT_FALSE(ticked(rowBox(row))) << row;
    EXPECT_FALSE(ticked(reserveBox));

    type(voicesEdit(7), "1");
    EXPECT_TRUE(ticked(reserveBox));
    tick(reserveBox);
    ASSERT_FALSE(ticked(reserveBox));
    boxes.answer(win::IDOK);
    spin(voicesEdit(15), false); // 0 stays 0 and is refused, yet the arrow ticks
    expectLastBox(voicesMessage, rangeStyle);
    EXPECT_EQ(text(voicesEdit(15)), "0");
    EXPECT_TRUE(ticked(reserveBox));
    for (int row = 1; row < 15; ++row)
        EXPECT_FALSE(ticked(rowBox(row))) << row;
}

TEST_F(AssignDialog, the_default_reserve_alone_is_stored_without_any_channel) {
    open(kindAssign);
    tick(reserveBox);
    clickButton(win::IDOK);
    EXPECT_EQ(dialog(), 0);
    ASSERT_EQ(listCount(), 1);
    expectStored(reserveOnly(defaultVoices));
}

// 27 voices are refused on OK, on the main window's Eintrag and on Senden, before anything is
// stored or sent; the dialog keeps its values.
TEST_F(AssignDialog, more_than_26_voices_are_refused_on_every_path) {
    open(kindAssign);
    for (int i = 0; i < 3; ++i)
        spin(voicesEdit(10), true); // row 10 (part 11): 0 -> 3, ticking the reserve
    EXPECT_EQ(text(voicesEdit(10)), "3");
    ASSERT_TRUE(ticked(reserveBox));

    boxes.answer(win::IDOK);
    clickButton(win::IDOK);
    expectLastBox(textVoiceTotal, rangeStyle);
    boxes.answer(win::IDOK);
    press(cmdStoreEntry);
    expectLastBox(textVoiceTotal, rangeStyle);
    boxes.answer(win::IDOK);
    press(cmdSendEntry);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown().back().text, textVoiceTotal);
    EXPECT_EQ(boxes.shown().back().owner, main); // through the main window
    EXPECT_TRUE(midiCalls().empty());
    EXPECT_EQ(listCount(), 0);
    EXPECT_NE(dialog(), 0);
    EXPECT_EQ(text(voicesEdit(10)), "3");

    spin(voicesEdit(0), false); // 26 in all: accepted
    clickButton(win::IDOK);
    ASSERT_EQ(listCount(), 1);
    EXPECT_EQ(voiceReserve(editor.entryList->values[0]), 1);
    EXPECT_EQ(voiceReserve(editor.entryList->values[10]), 3);
}

TEST_F(AssignDialog, a_row_beyond_26_is_refused_before_the_total_is_counted) {
    open(kindAssign);
    type(voicesEdit(0), "26"); // 48 in all, but row 5 is looked at first
    type(voicesEdit(5), "27");
    boxes.answer(win::IDOK);
    clickButton(win::IDOK);
    ASSERT_EQ(boxes.shown().size(), 1u);
    expectLastBox(voicesMessage, rangeStyle);
    EXPECT_EQ(listCount(), 0);
}

TEST_F(AssignDialog, the_ranges_of_channels_and_voices) {
    open(kindAssign);
    for (const RangeRule r : {RangeRule{channelEdit(0), 0, 16, channelMessage},
                              RangeRule{channelEdit(15), 0, 16, channelMessage},
                              RangeRule{voicesEdit(0), 0, 26, voicesMessage},
                              RangeRule{voicesEdit(15), 0, 26, voicesMessage}}) {
        SCOPED_TRACE("edit " + std::to_string(r.edit));
        expectRange(r, false);
    }
}

TEST_F(AssignDialog, channel_0_is_stored_as_17_and_shown_as_0_again_and_17_is_refused) {
    open(kindAssign);
    type(channelEdit(3), "17");
    boxes.answer(win::IDOK);
    clickButton(win::IDOK);
    expectLastBox(channelMessage, rangeStyle);
    EXPECT_EQ(listCount(), 0);

    type(channelEdit(3), "0");
    clickButton(win::IDOK);
    ASSERT_EQ(listCount(), 1);
    const SettingEntry stored = assign({{3, assignWord(rxNone, noReservation)}});
    expectStored(stored);

    clearEntries();
    openEntry(stored);
    EXPECT_EQ(text(channelEdit(3)), "0");
    EXPECT_TRUE(ticked(rowBox(3)));
}

// Without the reserve a ticked row packs its channel over 0xFF and every other slot stays unset.
TEST_F(AssignDialog, without_the_reserve_only_ticked_rows_are_stored) {
    struct Case {
        int row;
        const char* typed; // nullptr: only the row's box is ticked, the default channel kept
        int stored;
    };
    for (const Case c : {Case{5, "3", 3}, Case{15, nullptr, 16}}) {
        SCOPED_TRACE(c.row);
        clearEntries();
        open(kindAssign);
        if (c.typed)
            type(channelEdit(c.row), c.typed);
        else
            tick(rowBox(c.row));
        clickButton(win::IDOK);
        ASSERT_EQ(listCount(), 1); // one row alone is an entry
        expectStored(assign({{c.row, assignWord(c.stored, noReservation)}}));
    }
}

TEST_F(AssignDialog, channels_and_reserve_together_fill_both_bytes) {
    open(kindAssign);
    tick(reserveBox);
    type(channelEdit(1), "2");
    clickButton(win::IDOK);
    ASSERT_EQ(listCount(), 1);
    SettingEntry want = reserveOnly(defaultVoices);
    want.values[1] = assignWord(2, 6);
    expectStored(want);
}

TEST_F(AssignDialog, reopening_shows_the_stored_reserve_or_leaves_it_off) {
    const int voices[16] = {1, 2, 3, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4};
    SettingEntry withReserve = reserveOnly(voices);
    withReserve.values[9] = assignWord(12, voices[9]);
    openEntry(withReserve);
    EXPECT_TRUE(ticked(reserveBox));
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(text(voicesEdit(row)), std::to_string(voices[row])) << row;
        EXPECT_EQ(ticked(rowBox(row)), row == 9) << row;
        EXPECT_EQ(text(channelEdit(row)), std::to_string(row == 9 ? 12 : partOfRow[row])) << row;
    }
    boxes.answer(win::IDYES); // the same kind: replace it
    clickButton(win::IDOK);
    expectStored(withReserve);

    clearEntries();
    openEntry(assign({{0, assignWord(5, noReservation)}}));
    EXPECT_FALSE(ticked(reserveBox));
    EXPECT_TRUE(ticked(rowBox(0)));
    EXPECT_EQ(text(channelEdit(0)), "5");
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(text(voicesEdit(row)), std::to_string(defaultVoices[row])) << row;
}

TEST(AssignDialogTemplate, is_sound_with_a_thin_border) {
    EXPECT_EQ(win::validateDialog(assignDialogTemplate()), std::vector<std::string>{});
    EXPECT_NE(assignDialogTemplate().style & win::WS_BORDER, 0u);
}

TEST_F(AssignDialog, screenshot) {
    press(cmdToggleLayout); // the whole dialog, with its own buttons
    open(kindAssign);
    tick(reserveBox);
    type(channelEdit(15), "16");
    const std::string folder = orvtest::screenshotFolder();
    EXPECT_TRUE(win::testing::saveScreenshot(dialog(), folder + "/stimmenverteilung_dialog.png"));
}

} // namespace
