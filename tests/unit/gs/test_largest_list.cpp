#include "encoder_fixture.h"
#include "largest_list.h"

#include <set>

using namespace orvgs;

namespace {

class LargestListTest : public EncoderFixture {};

TEST_F(LargestListTest, holds_one_entry_per_key_and_kind) {
    SettingEntry* list = buildLargestList();
    EXPECT_EQ(listLength(list), 82);
    std::set<std::pair<int, int>> keys;
    for (const SettingEntry* e = list; e != nullptr; e = e->next) {
        const bool keyed = e->kind == kindChannel || e->kind == kindDrum;
        keys.insert({e->kind, keyed ? e->values[15] : 0});
    }
    EXPECT_EQ(keys.size(), 82u);
    freeList(list);
}

TEST_F(LargestListTest, encodes_to_a_track_below_8000_bytes_that_is_all_well_framed_events) {
    SettingEntry* list = buildLargestList();
    const Encoded track = encode(list, toMidiFileTrack, bothMessages);
    EXPECT_EQ(track.total, track.bytes.size());
    EXPECT_LT(track.total, 8000);
    // 16 × (6 + 11) + 1 + 62 × 17 + 17 + 2 + 5 + 5 messages of all kinds
    EXPECT_EQ(trackEvents(track.bytes).size(), 16u * 17 + 1 + 62 * 17 + 17 + 2 + 5 + 5);

    const Encoded raw = encode(list, toSysexFile, sysexOnly);
    EXPECT_EQ(raw.total, raw.bytes.size());
    EXPECT_EQ(sysexMessages(raw.bytes).size(), 16u * 6 + 1 + 17 + 2 + 5 + 5);
    freeList(list);
}

} // namespace
