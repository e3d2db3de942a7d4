#include "encoder_fixture.h"
#include "entries.h"

#include <string>

using namespace orvgs;

namespace {

using namespace slot;

struct StreamCase {
    const char* what;
    std::vector<SettingEntry> list; // newest first
    Bytes bytes;
};

class GsEncoderTest : public EncoderFixture {
  protected:
    void expectStreams(const std::vector<StreamCase>& cases, int dest, int selection) {
        for (const StreamCase& c : cases) {
            SCOPED_TRACE(c.what);
            const EntryChain list(c.list);
            const Encoded out = encode(list.head(), dest, selection);
            EXPECT_EQ(out.bytes, c.bytes);
            EXPECT_EQ(out.total, c.bytes.size());
        }
    }
};

TEST_F(GsEncoderTest, system_exclusive_messages_carry_address_data_and_checksum) {
    SettingEntry notReserving = entry(kindAssign, {{0, assignWord(0, 0xFF)},
                                                   {3, assignWord(5, 0xFF)},
                                                   {4, assignWord(17, 0xFF)},
                                                   {7, assignWord(0, 0xFF)}});
    SettingEntry reserving = entry(kindAssign);
    for (int i = 0; i < slotCount; ++i)
        reserving.values[i] = assignWord(0, i == 0 ? 2 : 1);
    expectStreams(
        {
            {"channel 10 is part 0",
             {entry(kindChannel, {{channel, 10}, {cafTvfCutoff, 0x50}})},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x04, 0x50, 0x2B, 0xF7}},
            {"channel 11 is part 10",
             {entry(kindChannel, {{channel, 11}, {cafTvfCutoff, 0x40}})},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x0A, 0x04, 0x40, 0x31, 0xF7}},
            {"channel 9 is part 9",
             {entry(kindChannel, {{channel, 9}, {modLfoRate, 0x40}})},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x09, 0x02, 0x40, 0x34, 0xF7}},
            {"channel parameters in their fixed order",
             {entry(kindChannel, {{channel, 1},
                                  {cafTvfCutoff, 1},
                                  {modLfoRate, 2},
                                  {cafLfoRate, 3},
                                  {cafAmplitude, 4},
                                  {modLfoPitch, 5},
                                  {cafLfoPitch, 6},
                                  {pitchBendRange, 2},
                                  {resetControllers, 0}})},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x01, 0x04, 0x01, 0x79, 0xF7, 0xF0, 0x41, 0x10,
              0x56, 0x12, 0x01, 0x01, 0x02, 0x02, 0x7A, 0xF7, 0xF0, 0x41, 0x10, 0x56, 0x12, 0x01,
              0x01, 0x06, 0x03, 0x75, 0xF7, 0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x01, 0x05, 0x04,
              0x75, 0xF7, 0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x01, 0x03, 0x05, 0x76, 0xF7, 0xF0,
              0x41, 0x10, 0x56, 0x12, 0x01, 0x01, 0x07, 0x06, 0x71, 0xF7}},
            {"key shift: checksum 7BH",
             {entry(kindTuning, {{keyShift, 0x40}})},
             {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x05, 0x40, 0x7B, 0xF7}},
            {"key shift, then master tune +1000 as four digits",
             {entry(kindTuning, {{masterTune, 2024}, {keyShift, 0x40}})},
             {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x05, 0x40, 0x7B, 0xF7, 0xF0, 0x41,
              0x10, 0x42, 0x12, 0x40, 0x00, 0x00, 0x00, 0x07, 0x0E, 0x08, 0x23, 0xF7}},
            {"master tune centre",
             {entry(kindTuning, {{masterTune, 1024}})},
             {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x3C, 0xF7}},
            {"reverb with only its type: checksum 7CH",
             {entry(kindReverb, {{reverbType, 4}})},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x00, 0x04, 0x7C, 0xF7}},
            {"reverb type, then its parameters in order",
             {entry(kindReverb, {{reverbFeedback, 20},
                                 {reverbDelayTime, 30},
                                 {reverbTime, 90},
                                 {reverbLevel, 64},
                                 {reverbType, 6}})},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x00, 0x06, 0x7A, 0xF7, 0xF0, 0x41, 0x10,
              0x56, 0x12, 0x00, 0x00, 0x01, 0x40, 0x3F, 0xF7, 0xF0, 0x41, 0x10, 0x56, 0x12, 0x00,
              0x00, 0x02, 0x5A, 0x24, 0xF7, 0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x03, 0x1E,
              0x5F, 0xF7, 0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x04, 0x14, 0x68, 0xF7}},
            {"chorus level whose sum is 128: checksum 00H",
             {entry(kindChorus, {{chorusLevel, 0x7B}})},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x05, 0x7B, 0x00, 0xF7}},
            {"chorus rate alone keeps its parameter 08H",
             {entry(kindChorus, {{chorusRate, 3}})},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x08, 0x03, 0x75, 0xF7}},
            {"receive channels without reservation",
             {notReserving},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x03, 0x00, 0x04, 0x78, 0xF7,
              0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x04, 0x00, 0x10, 0x6B, 0xF7}},
            {"reservation without receive channels",
             {reserving},
             {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x10, 0x02, 0x01, 0x01, 0x01, 0x01,
              0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x1E, 0xF7}},
            {"two drum entries: the drum part message once, first of all",
             {entry(kindChannel, {{channel, 1}, {cafTvfCutoff, 1}}), entry(kindDrum, {{note, 36}}),
              entry(kindDrum, {{note, 38}, {drumLevel, 90}})},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x01, 0x01, 0x7D, 0xF7,
              0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x01, 0x04, 0x01, 0x79, 0xF7}},
            {"entries in list order",
             {entry(kindChorus, {{chorusRate, 3}}), entry(kindReverb, {{reverbType, 4}})},
             {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x08, 0x03, 0x75, 0xF7,
              0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x00, 0x04, 0x7C, 0xF7}},
        },
        toSysexFile, sysexOnly);
}

TEST_F(GsEncoderTest, midi_file_events_have_delta_3_and_a_length_byte) {
    SettingEntry reserving = entry(kindAssign);
    for (int i = 0; i < slotCount; ++i)
        reserving.values[i] = assignWord(0, 1);
    const EntryChain shift{entry(kindTuning, {{keyShift, 0x40}})};
    Encoded out = encode(shift.head(), toMidiFileTrack, sysexOnly);
    EXPECT_EQ(out.bytes, (Bytes{0x03, 0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x05, 0x40,
                                0x7B, 0xF7}));
    EXPECT_EQ(out.total, 13);

    const EntryChain reserve{reserving};
    out = encode(reserve.head(), toMidiFileTrack, sysexOnly);
    ASSERT_EQ(out.bytes.size(), 28u);
    EXPECT_EQ(out.bytes[2], 25);
    EXPECT_EQ(out.total, 28);
}

TEST_F(GsEncoderTest, control_changes_set_parameter_numbers_on_the_entry_channel) {
    expectStreams(
        {
            {"pitch bend range",
             {entry(kindChannel, {{channel, 3}, {pitchBendRange, 12}})},
             {0x03, 0xB2, 0x65, 0x00, 0x03, 0xB2, 0x64, 0x00, 0x03, 0xB2, 0x06, 0x0C}},
            {"fine tune -1000",
             {entry(kindChannel, {{channel, 1}, {fineTune, 24}})},
             {0x03, 0xB0, 0x65, 0x00, 0x03, 0xB0, 0x64, 0x01, 0x03, 0xB0, 0x06, 0x01, 0x03, 0xB0,
              0x26, 0x40}},
            {"fine tune +1000",
             {entry(kindChannel, {{channel, 1}, {fineTune, 2024}})},
             {0x03, 0xB0, 0x65, 0x00, 0x03, 0xB0, 0x64, 0x01, 0x03, 0xB0, 0x06, 0x7E, 0x03, 0xB0,
              0x26, 0x40}},
            {"fine tune centre",
             {entry(kindChannel, {{channel, 1}, {fineTune, 1024}})},
             {0x03, 0xB0, 0x65, 0x00, 0x03, 0xB0, 0x64, 0x01, 0x03, 0xB0, 0x06, 0x40, 0x03, 0xB0,
              0x26, 0x00}},
            {"coarse tune on channel 16",
             {entry(kindChannel, {{channel, 16}, {coarseTune, 52}})},
             {0x03, 0xBF, 0x65, 0x00, 0x03, 0xBF, 0x64, 0x02, 0x03, 0xBF, 0x06, 0x34}},
            {"bend, fine, coarse in this order, no null parameter after",
             {entry(kindChannel,
                    {{channel, 2}, {coarseTune, 64}, {fineTune, 1024}, {pitchBendRange, 2}})},
             {0x03, 0xB1, 0x65, 0x00, 0x03, 0xB1, 0x64, 0x00, 0x03, 0xB1, 0x06, 0x02, 0x03, 0xB1,
              0x65, 0x00, 0x03, 0xB1, 0x64, 0x01, 0x03, 0xB1, 0x06, 0x40, 0x03, 0xB1, 0x26, 0x00,
              0x03, 0xB1, 0x65, 0x00, 0x03, 0xB1, 0x64, 0x02, 0x03, 0xB1, 0x06, 0x40}},
            {"every reset before any other controller",
             {entry(kindChannel, {{channel, 2}, {resetControllers, 0}, {pitchBendRange, 2}}),
              entry(kindChannel, {{channel, 5}, {resetControllers, 0}})},
             {0x03, 0xB1, 0x79, 0x00, 0x03, 0xB4, 0x79, 0x00, 0x03, 0xB1,
              0x65, 0x00, 0x03, 0xB1, 0x64, 0x00, 0x03, 0xB1, 0x06, 0x02}},
            {"drum note parameters, then the null parameter",
             {entry(kindDrum, {{note, 38}, {drumLevel, 100}, {drumPitch, 0x40}})},
             {0x03, 0xB9, 0x63, 0x18, 0x03, 0xB9, 0x62, 0x26, 0x03, 0xB9, 0x06,
              0x40, 0x03, 0xB9, 0x63, 0x1A, 0x03, 0xB9, 0x62, 0x26, 0x03, 0xB9,
              0x06, 0x64, 0x03, 0xB9, 0x65, 0x7F, 0x03, 0xB9, 0x64, 0x7F}},
            {"a drum entry with nothing set still sends the null parameter",
             {entry(kindDrum, {{note, 40}})},
             {0x03, 0xB9, 0x65, 0x7F, 0x03, 0xB9, 0x64, 0x7F}},
        },
        toMidiFileTrack, controllersOnly);
}

TEST_F(GsEncoderTest, drum_parameters_go_out_in_their_fixed_order) {
    const EntryChain list{entry(kindDrum, {{note, 40},
                                           {drumReverbSend, 5},
                                           {drumChorusSend, 4},
                                           {drumLevel, 3},
                                           {drumPan, 2},
                                           {drumPitch, 1}})};
    const std::vector<Bytes> events =
        trackEvents(encode(list.head(), toMidiFileTrack, controllersOnly).bytes);
    ASSERT_EQ(events.size(), 17u);
    const int numbers[] = {0x18, 0x1C, 0x1A, 0x1E, 0x1D};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(events[3 * i], (Bytes{0xB9, 0x63, static_cast<std::uint8_t>(numbers[i])})) << i;
        EXPECT_EQ(events[3 * i + 1], (Bytes{0xB9, 0x62, 40})) << i;
        EXPECT_EQ(events[3 * i + 2], (Bytes{0xB9, 0x06, static_cast<std::uint8_t>(i + 1)})) << i;
    }
}

// A list with something of every message type.
std::vector<SettingEntry> mixedList() {
    return {entry(kindChannel,
                  {{channel, 5}, {cafTvfCutoff, 1}, {pitchBendRange, 2}, {resetControllers, 0}}),
            entry(kindDrum, {{note, 36}}), entry(kindReverb, {{reverbType, 0}}),
            entry(kindTuning, {{keyShift, 64}})};
}

bool isSysex(const Bytes& event) {
    return event.front() == 0xF0;
}

TEST_F(GsEncoderTest, message_selection_decides_the_phases) {
    const EntryChain list(mixedList());
    struct Case {
        int selection;
        std::size_t sysex;
        std::size_t controllers;
    };
    // drum part + channel + reverb + tuning; reset + 3 for the bend range + the drum null pair
    for (const Case c :
         {Case{bothMessages, 4, 6}, Case{controllersOnly, 0, 6}, Case{sysexOnly, 4, 0}}) {
        SCOPED_TRACE(c.selection);
        const std::vector<Bytes> events =
            trackEvents(encode(list.head(), toMidiFileTrack, c.selection).bytes);
        ASSERT_EQ(events.size(), c.sysex + c.controllers);
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(isSysex(events[i]), i < c.sysex) << "event " << i;
        }
    }
}

TEST_F(GsEncoderTest, a_bytes_destination_collects_the_messages_a_cable_would_carry) {
    const EntryChain list(mixedList());
    for (const int selection : {bothMessages, controllersOnly, sysexOnly}) {
        SCOPED_TRACE(selection);
        Bytes cable;
        for (const Bytes& event :
             trackEvents(encode(list.head(), toMidiFileTrack, selection).bytes))
            cable.insert(cable.end(), event.begin(), event.end());
        Bytes collected;
        const win::UINT total =
            encodeEntries(list.head(), bytesDestination(&collected), {selection, allKinds});
        EXPECT_EQ(collected, cable);
        EXPECT_EQ(total, collected.size());
    }
    EXPECT_EQ(encodeEntries(list.head(), bytesDestination(nullptr), {}), 0u);
}

TEST_F(GsEncoderTest, only_included_kinds_are_encoded) {
    const EntryChain list(mixedList());
    struct Case {
        const char* what;
        std::uint8_t kinds;
        std::vector<Bytes> events;
    };
    const Bytes drumPart{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x01, 0x01, 0x7D, 0xF7};
    const Case cases[] = {
        {"channels only",
         0x01,
         {{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x05, 0x04, 0x01, 0x75, 0xF7},
          {0xB4, 0x79, 0x00},
          {0xB4, 0x65, 0x00},
          {0xB4, 0x64, 0x00},
          {0xB4, 0x06, 0x02}}},
        {"drums only", 0x02, {drumPart, {0xB9, 0x65, 0x7F}, {0xB9, 0x64, 0x7F}}},
        {"reverb only", 0x10, {{0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7}}},
        {"chorus only", 0x20, {}},
        {"nothing", 0x00, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(trackEvents(encode(list.head(), toMidiFileTrack, bothMessages, c.kinds).bytes),
                  c.events);
    }
}

TEST_F(GsEncoderTest, entries_of_other_kinds_are_skipped) {
    const EntryChain list{entry(kindBlank, {{slot::channel, 1}, {cafTvfCutoff, 1}}),
                          entry(99, {{keyShift, 64}}), entry(106, {{chorusRate, 1}})};
    const Encoded out = encode(list.head(), toMidiFileTrack, bothMessages, 0xFF);
    EXPECT_TRUE(out.bytes.empty());
    EXPECT_EQ(out.total, 0);
}

TEST_F(GsEncoderTest, a_failed_file_write_only_lowers_the_total) {
    const std::string path = ::testing::TempDir() + "encoder_readonly.mid";
    std::FILE* make = std::fopen(path.c_str(), "wb");
    ASSERT_NE(make, nullptr);
    std::fclose(make);
    std::FILE* readOnly = std::fopen(path.c_str(), "rb");
    ASSERT_NE(readOnly, nullptr);
    const EntryChain list(mixedList());
    EXPECT_EQ(encodeEntries(list.head(), fileDestination(toMidiFileTrack, readOnly), {}), 0);
    std::fclose(readOnly);
    std::remove(path.c_str());
}

} // namespace
