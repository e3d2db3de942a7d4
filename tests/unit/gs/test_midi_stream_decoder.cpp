// Byte streams cut into messages: running status, System Exclusive with real-time bytes inside,
// broken and stray bytes, and the RPN and NRPN selection each channel keeps.
#include "decoded_messages.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvgs;

namespace {

using B = std::vector<std::uint8_t>;

TEST(MidiStreamDecoder, running_status_gives_whole_messages_with_their_positions) {
    const std::vector<Decoded> m = decodeStream({0xB2, 0x07, 0x64, 0x0A, 0x40, 0xC2, 0x05, 0x06});
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].bytes, (B{0xB2, 0x07, 0x64}));
    EXPECT_FALSE(m[0].runningStatus);
    EXPECT_EQ(m[1].bytes, (B{0xB2, 0x0A, 0x40}));
    EXPECT_TRUE(m[1].runningStatus);
    EXPECT_EQ(m[1].position, 3u);
    // a program change has one data byte, and running status goes on with it
    EXPECT_EQ(m[2].bytes, (B{0xC2, 0x05}));
    EXPECT_EQ(m[3].bytes, (B{0xC2, 0x06}));
    EXPECT_EQ(m[3].position, 7u);
    EXPECT_EQ(m[3].tick, -1);
}

TEST(MidiStreamDecoder, real_time_bytes_inside_system_exclusive_stand_apart) {
    const std::vector<Decoded> m = decodeStream({0xF0, 0x41, 0xF8, 0x10, 0xF7, 0xFE});
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].bytes, (B{0xF8}));
    EXPECT_EQ(m[1].bytes, (B{0xF0, 0x41, 0x10, 0xF7}));
    EXPECT_EQ(m[1].problem, MessageProblem::none);
    EXPECT_EQ(m[2].bytes, (B{0xFE}));
}

TEST(MidiStreamDecoder, broken_input_is_delivered_with_its_problem_and_where_it_showed) {
    struct Case {
        const char* what;
        B in;
        std::vector<MessageProblem> problems;
        std::size_t problemAt; // of the first message
    };
    const std::vector<Case> cases = {
        {"F0 ended by a status byte",
         {0xF0, 0x41, 0x10, 0x90, 0x3C, 0x40},
         {MessageProblem::sysexUnterminated, MessageProblem::none},
         3},
        {"F0 ended by the next F0",
         {0xF0, 0x41, 0xF0, 0x7E, 0xF7},
         {MessageProblem::sysexUnterminated, MessageProblem::none},
         2},
        {"F0 at the end of the input", {0xF0, 0x41, 0x10}, {MessageProblem::sysexUnterminated}, 3},
        {"F7 alone", {0xF7}, {MessageProblem::strayEnd}, 0},
        {"data bytes before any status",
         {0x01, 0x02, 0xFE},
         {MessageProblem::strayData, MessageProblem::none},
         0},
        {"a controller cut off", {0xB0, 0x07}, {MessageProblem::incomplete}, 2},
        {"a system common message cancels running status",
         {0xB0, 0x07, 0x64, 0xF6, 0x01},
         {MessageProblem::none, MessageProblem::none, MessageProblem::strayData},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Decoded> m = decodeStream(c.in);
        ASSERT_EQ(m.size(), c.problems.size());
        for (std::size_t i = 0; i < m.size(); ++i)
            EXPECT_EQ(m[i].problem, c.problems[i]) << i;
        if (m[0].problem != MessageProblem::none) {
            EXPECT_EQ(m[0].problemPosition, c.problemAt);
        }
    }
}

// A port's reader holds at most the limit, however long a sender goes on: a System Exclusive
// message past it keeps its head and is told as too long, stray data comes in runs of the limit.
TEST(MidiStreamDecoder, a_limited_decoder_holds_no_more_than_its_limit_of_any_message) {
    std::vector<Decoded> out;
    std::size_t largest = 0;
    MidiStreamDecoder decoder([&](const MidiMessage& m) {
        largest = std::max(largest, m.size);
        out.push_back({std::vector<std::uint8_t>(m.bytes, m.bytes + m.size), m.position,
                       m.runningStatus, m.problem, m.problemPosition, m.tick, m.track,
                       m.parameter});
        if (m.problem == MessageProblem::sysexTooLong) {
            EXPECT_EQ(m.droppedBytes, 2 + 100000u + 1 - 16); // F7 too
        }
    });
    decoder.limitLength(16);
    const B open = {0xF0, 0x41};
    const B data(1000, 0x7F);
    std::size_t at = 0;
    auto feed = [&](const B& b) {
        decoder.feed(b.data(), b.size(), at);
        at += b.size();
    };
    feed(open);
    for (int i = 0; i < 100; ++i) // in the pieces a port delivers
        feed(data);
    feed({0xF7, 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0xF1, 0x00});
    for (int i = 0; i < 10; ++i)
        feed(data); // a time code quarter frame, then data with no status
    feed({0x90, 60, 100});
    decoder.finish();

    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0].problem, MessageProblem::sysexTooLong);
    EXPECT_EQ(out[0].bytes.size(), 16u);
    EXPECT_EQ(out[0].problemPosition, 16u); // where it grew too long
    EXPECT_EQ(out[1].bytes, (B{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(out[1].problem, MessageProblem::none);
    EXPECT_EQ(out[2].bytes, (B{0xF1, 0x00}));
    std::size_t stray = 0;
    for (std::size_t i = 3; i + 1 < out.size(); ++i) {
        EXPECT_EQ(out[i].problem, MessageProblem::strayData);
        stray += out[i].bytes.size();
    }
    EXPECT_EQ(stray, 10000u);
    EXPECT_EQ(out.back().bytes, (B{0x90, 60, 100}));
    EXPECT_LE(largest, 16u);
}

TEST(MidiStreamDecoder, each_channel_keeps_its_own_parameter_selection_until_the_null_number) {
    const std::vector<Decoded> m = decodeStream({
        0xB2, 101, 0,    100, 1,         // channel 3: RPN 0/1
        0xB3, 99,  0x18, 98,  36,        // channel 4: NRPN 24/36
        0xB2, 6,   1,    38,  64,        // channel 3 data entry
        0xB3, 6,   70,                   // channel 4 data entry
        0xB3, 101, 127,  100, 127, 6, 5, // channel 4: null, then data with nothing selected
    });
    ASSERT_EQ(m.size(), 10u);
    EXPECT_EQ(m[4].parameter.sort, ParameterSort::rpn);
    EXPECT_EQ(m[4].parameter.msb, 0);
    EXPECT_EQ(m[4].parameter.lsb, 1);
    EXPECT_EQ(m[4].parameter.dataMsb, 1);
    EXPECT_EQ(m[4].parameter.dataLsb, 0); // the MSB clears the LSB
    EXPECT_EQ(m[5].parameter.dataMsb, 1);
    EXPECT_EQ(m[5].parameter.dataLsb, 64);
    EXPECT_EQ(m[6].parameter.sort, ParameterSort::nrpn);
    EXPECT_EQ(m[6].parameter.msb, 0x18);
    EXPECT_EQ(m[6].parameter.lsb, 36);
    EXPECT_EQ(m[8].parameter.sort, ParameterSort::none);
    EXPECT_EQ(m[9].parameter.sort, ParameterSort::none);
}

} // namespace
