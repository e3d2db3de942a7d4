// What a device is asked for: exactly the bytes the encoder sends in data sets for the same kinds.
#include "encoder_fixture.h"
#include "entries.h"

#include "readable_ranges.h"

#include <set>
#include <utility>

namespace orvgs {
namespace {

using Byte = std::pair<int, int>; // model, address counted in 7-bit steps

int linear(int a, int b, int c) {
    return a << 14 | b << 7 | c;
}

// A list that sets every value an entry of each kind sends in a data set.
std::vector<SettingEntry> everyDataSetValue() {
    std::vector<SettingEntry> list;
    for (int channel = 1; channel <= 16; ++channel)
        list.push_back(entry(kindChannel, {{slot::channel, channel},
                                           {slot::cafTvfCutoff, 70},
                                           {slot::modLfoRate, 71},
                                           {slot::cafLfoRate, 72},
                                           {slot::cafAmplitude, 73},
                                           {slot::modLfoPitch, 5},
                                           {slot::cafLfoPitch, 6}}));
    SettingEntry assign = entry(kindAssign);
    for (int part = 0; part < 16; ++part)
        assign.values[part] = static_cast<std::int16_t>((part + 1) << 8 | 1);
    list.push_back(assign);
    list.push_back(entry(kindTuning, {{slot::keyShift, 66}, {slot::masterTune, 1100}}));
    list.push_back(entry(kindReverb, {{slot::reverbType, 3},
                                      {slot::reverbLevel, 40},
                                      {slot::reverbTime, 41},
                                      {slot::reverbDelayTime, 42},
                                      {slot::reverbFeedback, 43}}));
    list.push_back(entry(kindChorus, {{slot::chorusLevel, 1},
                                      {slot::chorusFeedback, 2},
                                      {slot::chorusDelay, 3},
                                      {slot::chorusRate, 4},
                                      {slot::chorusDepth, 5}}));
    return list;
}

std::set<Byte> sentBytes(const Bytes& stream) {
    std::set<Byte> bytes;
    for (std::size_t at = 0; at < stream.size();) {
        std::size_t end = at;
        while (end < stream.size() && stream[end] != 0xF7)
            ++end;
        const int model = stream[at + 3];
        const int start = linear(stream[at + 5], stream[at + 6], stream[at + 7]);
        for (std::size_t i = at + 8; i + 1 < end; ++i)
            bytes.insert({model, start + static_cast<int>(i - (at + 8))});
        at = end + 1;
    }
    return bytes;
}

std::set<Byte> askedBytes(std::uint8_t kinds) {
    std::set<Byte> bytes;
    for (const ReadableRange& r : readableRanges(kinds)) {
        const int start =
            linear((r.address >> 16) & 0x7F, (r.address >> 8) & 0x7F, r.address & 0x7F);
        for (unsigned long i = 0; i < r.size; ++i)
            bytes.insert({r.model, start + static_cast<int>(i)});
    }
    return bytes;
}

class ReadableRanges : public EncoderFixture {};

TEST_F(ReadableRanges, a_device_is_asked_for_exactly_what_the_encoder_sends_in_data_sets) {
    const EntryChain list(everyDataSetValue());
    struct Case {
        const char* kinds;
        std::uint8_t bits;
    } const cases[] = {
        {"alle", allKinds},
        {"Kanal", 1u << (kindChannel - kindChannel)},
        {"Kanäle", 1u << (kindAssign - kindChannel)},
        {"Stimmen", 1u << (kindTuning - kindChannel)},
        {"Hall und Chorus", 1u << (kindReverb - kindChannel) | 1u << (kindChorus - kindChannel)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        const Encoded sent = encode(list.head(), toSysexFile, sysexOnly, c.bits);
        EXPECT_EQ(askedBytes(c.bits), sentBytes(sent.bytes));
    }
}

TEST_F(ReadableRanges, neighbouring_addresses_are_asked_for_in_one_request) {
    const std::vector<ReadableRange> ranges = readableRanges(allKinds);
    // Per part its receive channel and its six parameters (01 p 01 lies between them), the
    // reverb and chorus together, master tune, key shift and the voice reserve.
    EXPECT_EQ(ranges.size(), 16u * 2 + 1 + 3);
    const auto effects = std::find_if(ranges.begin(), ranges.end(), [](const ReadableRange& r) {
        return r.model == 0x56 && r.address == 0x000000;
    });
    ASSERT_NE(effects, ranges.end());
    EXPECT_EQ(effects->size, 10u);
}

TEST_F(ReadableRanges, drum_notes_have_no_address_to_ask_for) {
    EXPECT_TRUE(readableRanges(1u << (kindDrum - kindChannel)).empty());
}

} // namespace
} // namespace orvgs
