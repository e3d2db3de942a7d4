#include "entries.h"
#include "list_box_fixture.h"

#include <string>
#include <vector>

using namespace orvgs;
using namespace orvialst;

namespace {

using namespace slot;

class EntryListTest : public ListBoxFixture {
  protected:
    // One entry of every kind, inserted out of order.
    void insertMixed() {
        chorus = add(kindChorus, {{chorusLevel, 64}});
        ch10 = add(kindChannel, {{channel, 10}, {pitchBendRange, 2}});
        tuning = add(kindTuning, {{keyShift, 66}});
        drum36 = add(kindDrum, {{note, 36}, {drumLevel, 90}});
        assign = add(kindAssign, {{0, assignWord(10, 0xFF)}});
        ch5 = add(kindChannel, {{channel, 5}, {coarseTune, 60}});
        reverb = add(kindReverb, {{reverbType, 4}});
        drum27 = add(kindDrum, {{note, 27}});
    }

    SettingEntry* add(int kind, Slots slots) {
        SettingEntry* e = newEntry(kind, slots);
        insertEntry(e);
        return e;
    }

    SettingEntry *chorus = nullptr, *ch10 = nullptr, *tuning = nullptr, *drum36 = nullptr,
                 *assign = nullptr, *ch5 = nullptr, *reverb = nullptr, *drum27 = nullptr;
};

TEST_F(EntryListTest, rows_of_each_kind_sort_together_and_channels_by_number) {
    insertMixed();
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "Chorus\tL64",
                          "Drum\t      27\t",
                          "Drum\t      36\tT",
                          "Hall\tHalle 2",
                          "Kanal\t  5    \tSt",
                          "Kanal\t10    \tPtch   ",
                          "Kanäle\t",
                          "Stimmen\t\tPitch: 2\t",
                      }));
}

TEST_F(EntryListTest, inserting_links_at_the_head_and_selects_the_new_row) {
    SettingEntry* a = add(kindChannel, {{channel, 7}});
    EXPECT_EQ(selection(), 0);
    SettingEntry* b = add(kindChorus, {{chorusRate, 3}});
    EXPECT_EQ(selection(), 0); // "Chorus" sorts before "Kanal"
    SettingEntry* c = add(kindTuning, {{keyShift, 64}});
    EXPECT_EQ(selection(), 2);
    EXPECT_EQ(listed(), (std::vector<const SettingEntry*>{c, b, a}));
}

TEST_F(EntryListTest, every_row_traces_back_to_its_own_entry) {
    insertMixed();
    const std::vector<const SettingEntry*> byRow = {chorus, drum27, drum36, reverb,
                                                    ch5,    ch10,   assign, tuning};
    for (int row = 0; row < static_cast<int>(byRow.size()); ++row) {
        EXPECT_EQ(entryForRow(row), byRow[row]) << "row " << row;
    }
    EXPECT_EQ(entryForRow(-1), nullptr);
    EXPECT_EQ(entryForRow(static_cast<int>(byRow.size())), nullptr);
}

TEST_F(EntryListTest, one_and_three_digit_keys_trace_back_too) {
    SettingEntry* high = add(kindDrum, {{note, 100}, {drumPan, 1}});
    SettingEntry* low = add(kindDrum, {{note, 1}});
    SettingEntry* ten = add(kindDrum, {{note, 10}});
    // More leading spaces sort first: 1, 10, 100.
    EXPECT_EQ(entryForRow(0), low) << rows()[0];
    EXPECT_EQ(entryForRow(1), ten) << rows()[1];
    EXPECT_EQ(entryForRow(2), high) << rows()[2];
}

TEST_F(EntryListTest, find_equal_compares_kind_and_the_key_of_channels_and_drums) {
    insertMixed();
    struct Case {
        const char* what;
        SettingEntry probe;
        const SettingEntry* found;
    };
    const Case cases[] = {
        {"same channel, other values", entry(kindChannel, {{channel, 5}, {fineTune, 1}}), ch5},
        {"other channel", entry(kindChannel, {{channel, 6}}), nullptr},
        {"same drum note", entry(kindDrum, {{note, 36}}), drum36},
        {"other drum note", entry(kindDrum, {{note, 37}}), nullptr},
        {"reverb of another type", entry(kindReverb, {{reverbType, 7}}), reverb},
        {"assign whatever its slots", entry(kindAssign, {{5, assignWord(1, 2)}}), assign},
        {"blank", entry(kindBlank), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findEqual(&c.probe), c.found) << c.what;
    EXPECT_EQ(findEqual(nullptr), nullptr);
    clearEntries();
    const SettingEntry tuningProbe = entry(kindTuning);
    EXPECT_EQ(findEqual(&tuningProbe), nullptr);
}

TEST_F(EntryListTest, removing_selects_the_row_before_or_the_new_first_row) {
    insertMixed();
    removeEntry(reverb); // row 3
    EXPECT_EQ(selection(), 2);
    EXPECT_EQ(rows().size(), 7u);
    removeEntry(chorus); // row 0
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(rows().front(), "Drum\t      27\t");
    removeEntry(tuning); // the last row
    EXPECT_EQ(selection(), 4);
    EXPECT_EQ(listed(), (std::vector<const SettingEntry*>{drum27, ch5, assign, drum36, ch10}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Drum\t      27\t", "Drum\t      36\tT",
                                                "Kanal\t  5    \tSt", "Kanal\t10    \tPtch   ",
                                                "Kanäle\t"}));
}

TEST_F(EntryListTest, removing_the_only_entry_empties_list_and_rows) {
    SettingEntry* only = add(kindChannel, {{channel, 1}});
    removeEntry(only);
    EXPECT_EQ(editor.entryList, nullptr);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(selection(), -1);
}

TEST_F(EntryListTest, an_entry_that_is_not_listed_is_left_alone) {
    insertMixed();
    const std::vector<std::string> before = rows();
    SettingEntry twin = entry(kindChannel, {{channel, 5}, {coarseTune, 60}}); // same row as ch5
    removeEntry(&twin);
    removeEntry(nullptr);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(listed().size(), 8u);
    EXPECT_EQ(findEqual(&twin), ch5);
    EXPECT_EQ(twin.kind, kindChannel); // still ours, not freed
}

TEST_F(EntryListTest, clearing_frees_all_rows_and_marks_the_list_saved) {
    insertMixed();
    editor.listSaved = 0;
    clearEntries();
    EXPECT_EQ(editor.entryList, nullptr);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(editor.listSaved, 1);
    EXPECT_EQ(entryForRow(0), nullptr);
}

} // namespace
