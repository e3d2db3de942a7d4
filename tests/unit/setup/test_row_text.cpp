#include "entries.h"
#include "entry_list.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvgs;
using namespace orvialst;

namespace {

struct RowCase {
    const char* what;
    SettingEntry e;
    std::string row;
};

void expectRows(const std::initializer_list<RowCase>& cases) {
    for (const RowCase& c : cases)
        EXPECT_EQ(rowText(&c.e), c.row) << c.what;
}

TEST(RowText, channel_rows_show_key_boxes_and_groups) {
    using namespace slot;
    expectRows({
        {"pitch bend only", entry(kindChannel, {{channel, 5}, {pitchBendRange, 2}}),
         "Kanal\t  5    \tPtch   "},
        {"nothing set", entry(kindChannel, {{channel, 10}}), "Kanal\t10    \t"},
        {"everything",
         entry(kindChannel, {{channel, 16},
                             {coarseTune, 64},
                             {cafTvfCutoff, 1},
                             {modLfoRate, 2},
                             {cafLfoRate, 3},
                             {cafAmplitude, 4},
                             {fineTune, 1024},
                             {modLfoPitch, 9},
                             {cafLfoPitch, 10},
                             {pitchBendRange, 11},
                             {resetControllers, 0},
                             {activatable, 0}}),
         "Kanal\t16    ZA\tPtch   Mod   ChA   St"},
        {"reset only", entry(kindChannel, {{channel, 3}, {resetControllers, 0}}),
         "Kanal\t  3    Z\t"},
        {"mod by pitch depth", entry(kindChannel, {{channel, 1}, {modLfoPitch, 0}}),
         "Kanal\t  1    \tMod   "},
        {"aftertouch by pitch depth", entry(kindChannel, {{channel, 11}, {cafLfoPitch, 0}}),
         "Kanal\t11    \tChA   "},
        {"tuning by fine tune", entry(kindChannel, {{channel, 12}, {fineTune, 24}}),
         "Kanal\t12    \tSt"},
    });
}

TEST(RowText, drum_rows_right_align_the_note) {
    using namespace slot;
    expectRows({
        {"note only", entry(kindDrum, {{note, 27}}), "Drum\t      27\t"},
        {"everything",
         entry(kindDrum, {{note, 88},
                          {drumPitch, 64},
                          {drumPan, 0},
                          {drumLevel, 127},
                          {drumChorusSend, 80},
                          {drumReverbSend, 80}}),
         "Drum\t      88\tPtch   Bal   Hll   Ch   T"},
        {"level only", entry(kindDrum, {{note, 36}, {drumLevel, 5}}), "Drum\t      36\tT"},
        {"a one-digit note", entry(kindDrum, {{note, 5}}), "Drum\t        5\t"},
        {"a three-digit note", entry(kindDrum, {{note, 100}}), "Drum\t    100\t"},
    });
}

TEST(RowText, assign_rows_list_the_reserve_only_when_reserving) {
    SettingEntry reserving = entry(kindAssign);
    for (int i = 0; i < slotCount; ++i)
        reserving.values[i] = assignWord(i + 1, i < 2 ? 10 - i : 0);
    SettingEntry notReserving =
        entry(kindAssign, {{0, assignWord(10, 0xFF)}, {3, assignWord(4, 0xFF)}});
    expectRows({
        {"reserving", reserving, "Kanäle\t10,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"not reserving", notReserving, "Kanäle\t"},
        {"slot 0 unset", entry(kindAssign, {{1, assignWord(1, 4)}}), "Kanäle\t"},
    });
}

TEST(RowText, tuning_rows_show_signed_entered_values) {
    using namespace slot;
    expectRows({
        {"both", entry(kindTuning, {{keyShift, 40}, {masterTune, 2024}}),
         "Stimmen\t\tPitch: -24\tfein: 1000"},
        {"key shift only", entry(kindTuning, {{keyShift, 64}}), "Stimmen\t\tPitch: 0\t"},
        {"master tune only", entry(kindTuning, {{masterTune, 24}}), "Stimmen\t\tfein: -1000"},
    });
}

TEST(RowText, reverb_and_chorus_rows_letter_their_values) {
    using namespace slot;
    expectRows({
        {"type only", entry(kindReverb, {{reverbType, 4}}), "Hall\tHalle 2"},
        {"echo with all",
         entry(kindReverb, {{reverbType, 7},
                            {reverbLevel, 64},
                            {reverbTime, 90},
                            {reverbDelayTime, 30},
                            {reverbFeedback, 0}}),
         "Hall\tEcho(B), L64, Z90, E30, F0"},
        {"first type", entry(kindReverb, {{reverbType, 0}, {reverbTime, 1}}), "Hall\tRaum 1, Z1"},
        {"unknown type", entry(kindReverb, {{reverbType, 8}, {reverbLevel, 5}}), "Hall\t, L5"},
        {"level and rate", entry(kindChorus, {{chorusLevel, 64}, {chorusRate, 3}}),
         "Chorus\tL64, R3"},
        {"rate first", entry(kindChorus, {{chorusRate, 3}, {chorusDepth, 9}}), "Chorus\tR3, G9"},
        {"all",
         entry(kindChorus, {{chorusLevel, 1},
                            {chorusFeedback, 2},
                            {chorusDelay, 3},
                            {chorusRate, 4},
                            {chorusDepth, 5}}),
         "Chorus\tL1, F2, E3, R4, G5"},
        {"none", entry(kindChorus), "Chorus\t"},
    });
}

} // namespace
