// The pure parts of the MIDI layer: the cable's timing, what a short message puts on the wire,
// how a long block is cut into events, and the device names.
#include "midi/cable_clock.h"
#include "midi/messages.h"
#include "midi/port_names.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace win::detail::midi;
using win::BYTE;
using win::DWORD;

namespace {

// A clock that only moves when slept on; oversleep and early wake-ups are set per test.
class ScriptedTimer : public CableTimer {
  public:
    CableTime now() override { return now_; }
    void sleepFor(CableDuration d) override {
        sleeps.push_back(d);
        CableDuration moved = d + oversleep;
        if (wakesEarly) moved = std::max(d / 2, CableDuration(1));
        now_ += moved;
    }
    void advance(CableDuration d) { now_ += d; }
    CableDuration elapsed() const { return now_ - start; }

    const CableTime start = CableTime(1h);
    std::vector<CableDuration> sleeps;
    CableDuration oversleep = 0ns;
    bool wakesEarly = false;

  private:
    CableTime now_ = start;
};

struct CableTimeCase {
    std::size_t bytes;
    CableDuration expected;
};

TEST(CableTime, is_three_thousand_one_hundred_twenty_five_bytes_per_second) {
    const CableTimeCase cases[] = {
        {0, 0ns}, {1, 320us}, {3, 960us}, {11, 3520us}, {3125, 1s}, {2000, 640ms}, {31250, 10s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cableTime(c.bytes), c.expected) << c.bytes << " bytes";
}

TEST(Cable, first_bytes_start_at_once_and_the_next_wait_for_them_in_one_sleep) {
    ScriptedTimer timer;
    Cable cable(timer);
    const CableTime start = cable.waitUntilFree();
    EXPECT_EQ(start, timer.start);
    EXPECT_TRUE(timer.sleeps.empty());
    EXPECT_EQ(cable.book(start, 10), timer.start + 3200us);

    const CableTime next = cable.waitUntilFree();
    ASSERT_EQ(timer.sleeps.size(), 1u);
    EXPECT_EQ(timer.sleeps[0], 3200us);
    EXPECT_EQ(next, timer.start + 3200us);
}

TEST(Cable, an_idle_cable_does_not_make_later_bytes_wait) {
    ScriptedTimer timer;
    Cable cable(timer);
    cable.book(cable.waitUntilFree(), 10);
    timer.advance(100ms);
    const CableTime start = cable.waitUntilFree();
    EXPECT_TRUE(timer.sleeps.empty());
    EXPECT_EQ(start, timer.start + 100ms);
    EXPECT_EQ(cable.book(start, 1), timer.start + 100ms + 320us);
}

TEST(Cable, oversleeping_does_not_stretch_the_cable) {
    ScriptedTimer timer;
    timer.oversleep = 150us;
    Cable cable(timer);
    for (int i = 0; i < 100; ++i)
        cable.book(cable.waitUntilFree(), 10);
    // 100 blocks of 10 bytes: exactly 320 ms of cable time, however late each wake-up was.
    EXPECT_EQ(cable.freeAt(), timer.start + 320ms);
}

TEST(Cable, early_wake_ups_are_slept_again_until_the_cable_is_free) {
    ScriptedTimer timer;
    timer.wakesEarly = true;
    Cable cable(timer);
    cable.book(cable.waitUntilFree(), 100);
    cable.waitUntilFree();
    EXPECT_GE(timer.elapsed(), 32ms);
    EXPECT_GT(timer.sleeps.size(), 1u);
}

TEST(Cable, short_messages_fill_the_transmit_buffer_and_sleep_only_when_it_is_full) {
    ScriptedTimer timer;
    Cable cable(timer);
    // Five 3-byte messages fit behind one another into the 16-byte buffer without a sleep.
    for (int i = 0; i < 5; ++i)
        cable.book(cable.waitForRoom(3), 3);
    EXPECT_TRUE(timer.sleeps.empty());
    EXPECT_EQ(cable.freeAt(), timer.start + 15 * 320us); // back to back, at the cable's pace
    // The sixth does not fit: it sleeps once, until a quarter of the buffer (4 bytes) is left.
    const CableTime sixth = cable.waitForRoom(3);
    EXPECT_EQ(timer.sleeps, (std::vector<CableDuration>{11 * 320us}));
    EXPECT_EQ(sixth, timer.start + 15 * 320us);
    cable.book(sixth, 3);
    // Then three more go in again without a sleep, and the one after them waits.
    for (int i = 0; i < 3; ++i)
        cable.book(cable.waitForRoom(3), 3);
    EXPECT_EQ(timer.sleeps.size(), 1u);
    EXPECT_EQ(cable.freeAt(), timer.start + 27 * 320us);
    cable.waitForRoom(3);
    EXPECT_EQ(timer.sleeps.size(), 2u);
}

TEST(Cable, no_short_message_goes_into_the_pause_after_a_block) {
    ScriptedTimer timer;
    Cable cable(timer);
    cable.book(cable.waitUntilFree(), 11, 40ms);
    EXPECT_EQ(cable.waitForRoom(3), timer.start + 3520us + 40ms);
    EXPECT_EQ(timer.now(), timer.start + 3520us + 40ms); // handed over only when the pause is over
}

TEST(Cable, pause_after_a_block_keeps_the_cable_busy) {
    ScriptedTimer timer;
    Cable cable(timer);
    EXPECT_EQ(cable.book(cable.waitUntilFree(), 11, 40ms), timer.start + 3520us + 40ms);
    // A short message after it waits for the pause as well.
    EXPECT_EQ(cable.waitUntilFree(), timer.start + 43520us);
    EXPECT_EQ(cable.book(cable.freeAt(), 3, -5ms), timer.start + 43520us + 960us);
}

TEST(Cable, polling_sleeps_until_the_block_has_left_and_never_answers_busy_without_sleeping) {
    struct Case {
        std::size_t bytes;
        CableDuration pause;
        std::vector<CableDuration> sleeps;
    } const cases[] = {
        // 5 ms in all, done once only the transmit buffer's 4 bytes (1 280 us) are left: one sleep.
        {10, 1800us, {3720us}},
        // A bulk block of 1 s: the caller is answered at least every 100 ms.
        {3125, 0us, {100ms, 100ms, 100ms, 100ms, 100ms, 100ms, 100ms, 100ms, 100ms, 98720us}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ScriptedTimer timer;
        Cable cable(timer);
        const CableTime doneAt = cable.book(cable.waitUntilFree(), c.bytes, c.pause);
        std::size_t busyAnswers = 0;
        while (cable.stillBusy(doneAt))
            ++busyAnswers;
        EXPECT_EQ(busyAnswers, c.sleeps.size());
        EXPECT_EQ(timer.sleeps, c.sleeps);
        EXPECT_EQ(timer.now(), doneAt - 1280us);
        EXPECT_FALSE(cable.stillBusy(doneAt));
        EXPECT_EQ(timer.sleeps.size(), c.sleeps.size());
    }
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

TEST(Cable, on_the_steady_clock_waiting_and_polling_sleep) {
    Cable cable;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();

    cable.book(cable.waitUntilFree(), 100); // 32 ms
    cable.waitUntilFree();
    const CableTime doneAt = cable.book(cable.waitUntilFree(), 50); // 16 ms
    int polls = 0;
    while (cable.stillBusy(doneAt))
        ++polls;

    const auto wall = std::chrono::steady_clock::now() - wallStart;
    const double cpu = threadCpuMs() - cpuStart;
    EXPECT_GE(wall, 48ms - 1280us); // the last 4 bytes may still be in the transmit buffer
    EXPECT_GE(polls, 1);            // 16 ms in one sleep (again, should it end early),
    EXPECT_LE(polls, 3);            // not in slices and not in a spin
    EXPECT_LT(cpu, 10.0) << "ms of processor time while waiting 48 ms";
}

// --- short messages ---------------------------------------------------------------------------

struct ShortCase {
    DWORD packed;
    std::vector<BYTE> wire;
};

TEST(ShortMessage, goes_out_with_the_length_its_status_byte_gives) {
    const ShortCase cases[] = {
        {0x00403C90, {0x90, 0x3C, 0x40}}, // note on
        {0x00003C80, {0x80, 0x3C, 0x00}}, // note off
        {0x00205BA3, {0xA3, 0x5B, 0x20}}, // polyphonic pressure
        {0x00647BB0, {0xB0, 0x7B, 0x64}}, // control change
        {0x007F05C3, {0xC3, 0x05}},       // program change: the third byte is not sent
        {0x007F40D9, {0xD9, 0x40}},       // channel pressure
        {0x004000EF, {0xEF, 0x00, 0x40}}, // pitch bend
        {0x00001FF1, {0xF1, 0x1F}},       // time code quarter frame
        {0x000420F2, {0xF2, 0x20, 0x04}}, // song position
        {0x000003F3, {0xF3, 0x03}},       // song select
        {0x000000F6, {0xF6}},             // tune request
        {0x00FFFFF8, {0xF8}},             // clock
        {0x000000FE, {0xFE}},             // active sensing
        {0x000000FF, {0xFF}},             // reset
    };
    for (const auto& c : cases) {
        ShortMessageEncoder encoder;
        std::vector<BYTE> bytes;
        EXPECT_TRUE(encoder.encode(c.packed, bytes)) << std::hex << c.packed;
        EXPECT_EQ(bytes, c.wire) << std::hex << c.packed;
    }
}

TEST(ShortMessage, running_status_repeats_the_last_channel_status) {
    ShortMessageEncoder encoder;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(encoder.encode(0x00403C91, bytes));
    ASSERT_TRUE(encoder.encode(0x0000403E, bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x91, 0x3E, 0x40}));
    ASSERT_TRUE(encoder.encode(0x000000F8, bytes)); // real-time bytes leave it alone
    ASSERT_TRUE(encoder.encode(0x00000040, bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x91, 0x40, 0x00}));
    ASSERT_TRUE(encoder.encode(0x000011C2, bytes));
    ASSERT_TRUE(encoder.encode(0x00000012, bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{0xC2, 0x12}));
    ASSERT_TRUE(encoder.encode(0x000000F6, bytes)); // system common ends it
    EXPECT_FALSE(encoder.encode(0x00000040, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(ShortMessage, system_exclusive_and_data_without_status_are_refused) {
    ShortMessageEncoder encoder;
    std::vector<BYTE> bytes;
    EXPECT_FALSE(encoder.encode(0x000041F0, bytes));
    EXPECT_FALSE(encoder.encode(0x00000040, bytes));
}

// --- long blocks ------------------------------------------------------------------------------

using Messages = std::vector<std::vector<BYTE>>;

Messages split(const std::vector<BYTE>& block) {
    return splitMessages(block.data(), block.size());
}

TEST(LongBlock, is_cut_into_the_messages_it_holds) {
    const std::vector<BYTE> gsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                       0x00, 0x7F, 0x00, 0x41, 0xF7};
    const std::vector<BYTE> reverb = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                      0x01, 0x30, 0x04, 0x0B, 0xF7};
    std::vector<BYTE> both = gsReset;
    both.insert(both.end(), reverb.begin(), reverb.end());
    EXPECT_EQ(split(gsReset), Messages{gsReset});
    EXPECT_EQ(split(both), (Messages{gsReset, reverb}));

    // Short messages, running status among them; a real-time byte inside an exclusive message
    // stays where it is.
    EXPECT_EQ(
        split({0xB0, 0x07, 0x64, 0x0A, 0x40, 0xC0, 0x05, 0xF0, 0x7E, 0xF8, 0x7F, 0xF7}),
        (Messages{
            {0xB0, 0x07, 0x64}, {0xB0, 0x0A, 0x40}, {0xC0, 0x05}, {0xF0, 0x7E, 0xF8, 0x7F, 0xF7}}));
}

TEST(LongBlock, unfinished_exclusive_ends_at_the_next_status_and_stray_data_is_left_out) {
    EXPECT_EQ(split({0xF0, 0x41, 0x10, 0x90, 0x3C, 0x40}),
              (Messages{{0xF0, 0x41, 0x10}, {0x90, 0x3C, 0x40}}));
    EXPECT_EQ(split({0x12, 0x34, 0xF0, 0x41}), (Messages{{0xF0, 0x41}}));
    EXPECT_EQ(split({0xF7, 0x01}), (Messages{{0xF7}}));
}

// --- names ------------------------------------------------------------------------------------

struct LabelCase {
    PortSystem system;
    std::string rtmidi;
    std::string label;
};

TEST(PortNames, alsa_loses_its_numeric_address_and_jack_stays_as_it_is) {
    const LabelCase cases[] = {
        {PortSystem::Alsa, "Midi Through:Midi Through Port-0 14:0",
         "Midi Through:Midi Through Port-0"},
        {PortSystem::Alsa, "VAV-10:VAV-10 MIDI 1 128:12", "VAV-10:VAV-10 MIDI 1"},
        {PortSystem::Alsa, "Synth:Port 7", "Synth:Port 7"},     // no address to drop
        {PortSystem::Alsa, "Synth:Port A:1", "Synth:Port A:1"}, // not numeric
        {PortSystem::Alsa, "Synth:Port 14:", "Synth:Port 14:"}, // half an address
        {PortSystem::Jack, "system:midi_playback_1", "system:midi_playback_1"},
        {PortSystem::Jack, "a2j:Synth [24] (playback): Port 24:0",
         "a2j:Synth [24] (playback): Port 24:0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portLabel(c.system, c.rtmidi), c.label) << c.rtmidi;
}

TEST(PortNames, device_names_fit_thirty_one_bytes_and_keep_characters_whole) {
    EXPECT_EQ(deviceName("Midi Through:Midi Through Port-0"), "Midi Through:Midi Through Port-");
    EXPECT_EQ(deviceName("orvcapture:in"), "orvcapture:in");
    // 'ä' is two bytes: fifteen of them fit, the sixteenth would need bytes 31 and 32.
    std::string umlauts;
    for (int i = 0; i < 20; ++i)
        umlauts += "ä";
    EXPECT_EQ(deviceName(umlauts), umlauts.substr(0, 30));
    // '€' is three bytes: "x" + ten of them is 31 bytes and fits exactly.
    std::string euros = "x";
    for (int i = 0; i < 11; ++i)
        euros += "€";
    EXPECT_EQ(deviceName(euros), euros.substr(0, 31));
}

TEST(PortNames, the_alsa_client_number_is_read_from_the_address_rtmidi_appends) {
    struct Case {
        const char* name;
        std::optional<int> client;
    } const cases[] = {
        {"Midi Through:Midi Through Port-0 14:0", 14},
        {"orvialst:out 128:1", 128},
        {"orvialst:out", std::nullopt},
        {"a b:c 12x:0", std::nullopt},
        {"a 1:", std::nullopt},
        {"a 99999999999:0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(alsaClientNumber(c.name), c.client);
    }
}

} // namespace
