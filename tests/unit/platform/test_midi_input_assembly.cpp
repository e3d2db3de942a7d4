// How the events an input transport hands over become whole messages.
#include "midi/input_assembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using win::BYTE;
using win::detail::midi::InputAssembly;
using Bytes = std::vector<BYTE>;

namespace {

struct AssemblyCase {
    std::string what;
    std::vector<Bytes> events;
    std::vector<Bytes> delivered;
};

class InputAssemblyCases : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(InputAssemblyCases, delivers_whole_messages_only) {
    std::vector<Bytes> delivered;
    InputAssembly assembly([&](Bytes m) { delivered.push_back(std::move(m)); });
    for (const Bytes& event : GetParam().events)
        assembly.take(event.data(), event.size());
    EXPECT_EQ(delivered, GetParam().delivered);
}

const Bytes gsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};

INSTANTIATE_TEST_SUITE_P(
    Events, InputAssemblyCases,
    ::testing::Values(
        AssemblyCase{
            "one_event_each", {gsReset, {0x90, 0x3C, 0x64}}, {gsReset, {0x90, 0x3C, 0x64}}},
        AssemblyCase{"sysex_in_three_parts",
                     {{0xF0, 0x41, 0x10, 0x42}, {0x12, 0x40, 0x00, 0x7F}, {0x00, 0x41, 0xF7}},
                     {gsReset}},
        AssemblyCase{
            "clock_between_the_parts_comes_on_its_own",
            {{0xF0, 0x41, 0x10, 0x42, 0x12}, {0xF8}, {0x40, 0x00, 0xFE, 0x7F, 0x00, 0x41, 0xF7}},
            {{0xF8}, {0xFE}, gsReset}},
        AssemblyCase{
            "a_new_start_drops_the_unfinished_one", {{0xF0, 0x41, 0x10}, gsReset}, {gsReset}},
        AssemblyCase{"a_channel_message_breaks_it_off_and_is_kept",
                     {{0xF0, 0x41, 0x10}, {0xB0, 0x07, 0x64}, {0x42, 0xF7}},
                     {{0xB0, 0x07, 0x64}}},
        AssemblyCase{"stray_data_and_end_bytes_are_dropped", {{0x41, 0x10}, {0xF7}}, {}},
        AssemblyCase{"several_messages_in_one_event",
                     {{0xC0, 0x05, 0xF0, 0x7E, 0xF7, 0xE0, 0x00, 0x40}},
                     {{0xC0, 0x05}, {0xF0, 0x7E, 0xF7}, {0xE0, 0x00, 0x40}}}),
    [](const auto& info) { return info.param.what; });

TEST(InputAssembly, a_message_up_to_the_limit_is_kept_and_a_longer_one_dropped_with_its_size) {
    struct Case {
        const char* what;
        std::size_t size; // F0H and F7H included
        bool endsWithF7;  // otherwise a note breaks it off
        bool kept;
    } const cases[] = {
        {"exactly the limit", InputAssembly::kMaxSysex, true, true},
        {"one byte more", InputAssembly::kMaxSysex + 1, true, false},
        {"far more", 3 * InputAssembly::kMaxSysex + 17, true, false},
        {"too long and broken off", InputAssembly::kMaxSysex + 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytes> delivered;
        std::vector<std::size_t> dropped;
        InputAssembly assembly([&](Bytes m) { delivered.push_back(std::move(m)); },
                               [&](std::size_t n) { dropped.push_back(n); });
        // In parts, as a bridged hardware port hands it over.
        Bytes message(c.size, 0x11);
        message.front() = 0xF0;
        if (c.endsWithF7) message.back() = 0xF7;
        const std::size_t part = 60000;
        for (std::size_t at = 0; at < message.size(); at += part)
            assembly.take(message.data() + at, std::min(part, message.size() - at));
        const Bytes note = {0x90, 0x3C, 0x64};
        assembly.take(note.data(), note.size());
        assembly.take(gsReset.data(), gsReset.size());
        std::vector<Bytes> expected;
        if (c.kept) expected.push_back(message);
        expected.push_back(note);
        expected.push_back(gsReset);
        EXPECT_EQ(delivered.size(), expected.size());
        EXPECT_TRUE(delivered == expected);
        EXPECT_EQ(dropped, c.kept ? std::vector<std::size_t>{} : std::vector<std::size_t>{c.size})
            << "one notice per dropped message, with its size";
    }
}

} // namespace
