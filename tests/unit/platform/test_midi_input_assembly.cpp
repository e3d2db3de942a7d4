// How the events an input transport hands over become whole messages.
#include "midi/input_assembly.h"

#include <gtest/gtest.h>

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

TEST(InputAssembly, a_message_longer_than_the_limit_is_dropped_and_the_next_one_kept) {
    std::vector<Bytes> delivered;
    InputAssembly assembly([&](Bytes m) { delivered.push_back(std::move(m)); });
    const Bytes start = {0xF0};
    const Bytes chunk(64 * 1024, 0x11);
    assembly.take(start.data(), start.size());
    for (std::size_t sent = 0; sent <= InputAssembly::kMaxSysex; sent += chunk.size())
        assembly.take(chunk.data(), chunk.size());
    const Bytes end = {0xF7};
    assembly.take(end.data(), end.size());
    assembly.take(gsReset.data(), gsReset.size());
    EXPECT_EQ(delivered, std::vector<Bytes>{gsReset});
}

} // namespace
