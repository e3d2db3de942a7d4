// Entries read from a file may hold any 16-bit values. The encoder never lets one of them put a
// byte of 80H or more where a data byte belongs, or a channel outside 1..16 into a status byte:
// the one message that would carry it is left out, and the stream stays well-formed.
#include "encoder_fixture.h"
#include "entries.h"

using namespace orvgs;

namespace {

using namespace slot;

class EncoderRangeTest : public EncoderFixture {};

const Bytes drumPart{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x01, 0x01, 0x7D, 0xF7};
const Bytes drumNull1{0xB9, 0x65, 0x7F};
const Bytes drumNull2{0xB9, 0x64, 0x7F};

SettingEntry reservingWith(int slotIndex, std::int16_t word) {
    SettingEntry e = entry(kindAssign);
    for (int i = 0; i < slotCount; ++i)
        e.values[i] = assignWord(0, i == 0 ? 2 : 1);
    e.values[slotIndex] = word;
    return e;
}

TEST_F(EncoderRangeTest, a_value_that_does_not_fit_its_byte_drops_only_its_message) {
    struct Case {
        const char* what;
        SettingEntry e;
        std::vector<Bytes> events;
    };
    const Case cases[] = {
        {"channel 17",
         entry(kindChannel,
               {{channel, 17}, {cafTvfCutoff, 64}, {pitchBendRange, 2}, {resetControllers, 0}}),
         {}},
        {"channel 0",
         entry(kindChannel,
               {{channel, 0}, {cafTvfCutoff, 64}, {pitchBendRange, 2}, {resetControllers, 0}}),
         {}},
        {"channel unset",
         entry(kindChannel, {{cafTvfCutoff, 64}, {coarseTune, 64}, {resetControllers, 0}}),
         {}},
        {"channel -3", entry(kindChannel, {{channel, -3}, {cafLfoPitch, 1}, {coarseTune, 64}}), {}},
        {"aftertouch value 200",
         entry(kindChannel, {{channel, 5}, {cafTvfCutoff, 200}, {modLfoRate, 0x40}}),
         {{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x05, 0x02, 0x40, 0x38, 0xF7}}},
        {"value 261, whose low byte alone would pass",
         entry(kindChannel, {{channel, 5}, {cafTvfCutoff, 261}}),
         {}},
        {"negative value", entry(kindChannel, {{channel, 5}, {cafAmplitude, -5}}), {}},
        {"bend range 130 drops its whole parameter number",
         entry(kindChannel, {{channel, 5}, {pitchBendRange, 130}, {coarseTune, 64}}),
         {{0xB4, 0x65, 0x00}, {0xB4, 0x64, 0x02}, {0xB4, 0x06, 0x40}}},
        {"fine tune 2048", entry(kindChannel, {{channel, 1}, {fineTune, 2048}}), {}},
        {"fine tune 2047 still fits",
         entry(kindChannel, {{channel, 1}, {fineTune, 2047}}),
         {{0xB0, 0x65, 0x00}, {0xB0, 0x64, 0x01}, {0xB0, 0x06, 0x7F}, {0xB0, 0x26, 0x78}}},
        {"fine tune negative", entry(kindChannel, {{channel, 1}, {fineTune, -100}}), {}},
        {"drum note 200",
         entry(kindDrum, {{note, 200}, {drumLevel, 100}}),
         {drumPart, drumNull1, drumNull2}},
        {"drum note -5",
         entry(kindDrum, {{note, -5}, {drumPitch, 64}}),
         {drumPart, drumNull1, drumNull2}},
        {"drum pan 128",
         entry(kindDrum, {{note, 38}, {drumPan, 128}}),
         {drumPart, drumNull1, drumNull2}},
        {"receive channel 144 dropped, 128 still fits",
         entry(kindAssign, {{2, assignWord(144, 0xFF)}, {3, assignWord(128, 0xFF)}}),
         {{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x03, 0x00, 0x7F, 0x7D, 0xF7}}},
        {"a reserve byte of 80H", reservingWith(5, assignWord(0, 0x80)), {}},
        {"a part without reserve while reserving", reservingWith(9, notSet), {}},
        {"reverb type unset",
         entry(kindReverb, {{reverbLevel, 64}}),
         {{0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x01, 0x40, 0x3F, 0xF7}}},
        {"reverb type 200", entry(kindReverb, {{reverbType, 200}}), {}},
        {"chorus level -2", entry(kindChorus, {{chorusLevel, -2}}), {}},
        {"key shift 128", entry(kindTuning, {{keyShift, 128}}), {}},
        {"master tune negative",
         entry(kindTuning, {{masterTune, -2}, {keyShift, 0x40}}),
         {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x05, 0x40, 0x7B, 0xF7}}},
        {"master tune 32767 still fits four digits",
         entry(kindTuning, {{masterTune, 32767}}),
         {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x00, 0x07, 0x0F, 0x0F, 0x0F, 0x0C, 0xF7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EntryChain list{c.e};
        const Encoded out = encode(list.head(), toMidiFileTrack, bothMessages);
        EXPECT_EQ(trackEvents(out.bytes), c.events);
        EXPECT_EQ(out.total, out.bytes.size());
        for (std::size_t i = 0; i < out.bytes.size(); ++i) {
            // Outside the framing bytes every byte of a well-formed stream is a data byte.
            const std::uint8_t b = out.bytes[i];
            if (b >= 0x80) {
                EXPECT_TRUE(b == 0xF0 || b == 0xF7 || (b & 0xF0) == 0xB0) << "byte " << i;
            }
        }
    }
}

TEST_F(EncoderRangeTest, emitters_refuse_what_no_message_can_carry) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int payload[20] = {0x40, 0x00, 0x05, 0x40};
    const int badByte[4] = {0x40, 0x00, 0x80, 0x40};
    for (int dest : {toMidiFileTrack, toSysexFile}) {
        SCOPED_TRACE(dest);
        const Destination to = fileDestination(dest, file);
        EXPECT_EQ(emitSysex(to, modelGs, payload, 0), 0);
        EXPECT_EQ(emitSysex(to, modelGs, payload, 20), 0);
        EXPECT_EQ(emitSysex(to, modelGs, nullptr, 4), 0);
        EXPECT_EQ(emitSysex(to, 0x80, payload, 4), 0);
        EXPECT_EQ(emitSysex(to, modelGs, badByte, 4), 0);
    }
    const Destination track = fileDestination(toMidiFileTrack, file);
    EXPECT_EQ(emitController(track, 0, 7, 100), 0);
    EXPECT_EQ(emitController(track, 17, 7, 100), 0);
    EXPECT_EQ(emitController(track, 1, 128, 100), 0);
    EXPECT_EQ(emitController(track, 1, 7, 128), 0);
    EXPECT_EQ(emitController(track, 1, -1, 100), 0);
    EXPECT_EQ(emitController(track, 1, 7, -1), 0);
    // A raw System Exclusive file holds nothing else, and -2 is no destination.
    EXPECT_EQ(emitController(fileDestination(toSysexFile, file), 1, 7, 100), 0);
    EXPECT_EQ(emitController(fileDestination(-2, file), 1, 7, 100), 0);
    EXPECT_EQ(emitSysex(fileDestination(-2, file), modelGs, payload, 4), 0);
    EXPECT_TRUE(readAll(file).empty());

    // The longest payload still goes out whole.
    EXPECT_EQ(emitSysex(fileDestination(toSysexFile, file), modelGs, payload, 19), 26);
    EXPECT_EQ(readAll(file).size(), 26u);
    std::fclose(file);
}

TEST_F(EncoderRangeTest, a_file_destination_without_a_file_writes_nothing) {
    const int payload[4] = {0x40, 0x00, 0x05, 0x40};
    for (int dest : {toMidiFileTrack, toSysexFile}) {
        EXPECT_EQ(emitSysex(fileDestination(dest, nullptr), modelGs, payload, 4), 0) << dest;
    }
    EXPECT_EQ(emitController(fileDestination(toMidiFileTrack, nullptr), 1, 7, 100), 0);
}

} // namespace
