#include "entries.h"
#include "parts.h"
#include "setting_entry.h"

#include <gtest/gtest.h>

using namespace orvgs;

namespace {

TEST(SettingEntry, a_new_entry_is_blank_with_every_slot_unset) {
    const SettingEntry e;
    EXPECT_EQ(e.kind, kindBlank);
    for (int i = 0; i < slotCount; ++i)
        EXPECT_EQ(e.values[i], notSet) << "slot " << i;
    EXPECT_EQ(e.next, nullptr);
}

TEST(SettingEntry, empty_entries_are_told_by_kind) {
    struct Case {
        const char* what;
        SettingEntry e;
        bool empty;
    };
    const Case cases[] = {
        {"blank", entry(kindBlank), true},
        {"blank with a value", entry(kindBlank, {{3, 5}}), true},
        {"channel with only its key", entry(kindChannel, {{slot::channel, 4}}), true},
        {"channel with a value", entry(kindChannel, {{slot::channel, 4}, {slot::fineTune, 1024}}),
         false},
        {"channel with only the reset box", entry(kindChannel, {{slot::resetControllers, 0}}),
         false},
        {"drum with only its key", entry(kindDrum, {{slot::note, 50}}), true},
        {"drum with slot 0 set", entry(kindDrum, {{0, 1}}), false},
        {"assign with no slot", entry(kindAssign), true},
        {"assign with only slot 15", entry(kindAssign, {{15, assignWord(16, 0xFF)}}), false},
        {"tuning with nothing", entry(kindTuning), true},
        {"tuning with slot 14", entry(kindTuning, {{14, 0}}), false},
        {"reverb with nothing set", entry(kindReverb), false},
        {"chorus with nothing", entry(kindChorus), true},
        {"chorus with depth", entry(kindChorus, {{slot::chorusDepth, 3}}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isEmptyEntry(&c.e), c.empty) << c.what;
    }
    EXPECT_TRUE(isEmptyEntry(nullptr));
}

TEST(SettingEntry, copy_takes_kind_slots_and_link) {
    SettingEntry other;
    SettingEntry source = entry(kindDrum, {{slot::note, 36}, {slot::drumLevel, 100}});
    source.next = &other;
    SettingEntry target = entry(kindChorus, {{slot::chorusRate, 1}});
    copyEntry(&target, &source);
    EXPECT_EQ(target.kind, kindDrum);
    for (int i = 0; i < slotCount; ++i)
        EXPECT_EQ(target.values[i], source.values[i]) << i;
    EXPECT_EQ(target.next, &other);
}

TEST(SettingEntry, part_address_puts_channel_10_first) {
    const std::pair<int, int> cases[] = {{1, 1},  {9, 9},   {10, 0},  {11, 10}, {16, 15},
                                         {0, -1}, {17, -1}, {-1, -1}, {255, -1}};
    for (const auto& [channel, part] : cases)
        EXPECT_EQ(partAddress(channel), part) << channel;
}

TEST(SettingEntry, assign_word_packs_receive_channel_high_and_reserve_low) {
    const std::int16_t word = assignWord(17, 26);
    EXPECT_EQ(static_cast<std::uint16_t>(word), 0x111A);
    EXPECT_EQ(rxChannel(word), 17);
    EXPECT_EQ(voiceReserve(word), 26);
    EXPECT_EQ(rxChannel(notSet), 0xFF);
    EXPECT_EQ(voiceReserve(notSet), 0xFF);
    EXPECT_EQ(voiceReserve(assignWord(0, noReservation)), noReservation);
}

} // namespace
