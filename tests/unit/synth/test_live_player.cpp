// The live module's period as its audio thread runs it: each event heard at its own frame, later
// ones held, a full ring dropping rather than waiting, answers passed on whole, and a period of
// notes, controllers, data requests and messages the module refuses that allocates nothing.
#include "live_player.h"
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

// The sanitizers bring an operator new of their own, which a program cannot replace.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVTEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVTEST_SANITIZED 1
#endif

namespace {

// Allocations made while `counting` is set on this thread.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;

} // namespace

#ifndef ORVTEST_SANITIZED
// GCC pairs a replaced operator new with the free in the replaced delete it cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

using namespace orvtest;

namespace {

constexpr int rate = 48000;
constexpr std::size_t period = 256;

class LivePeriods {
  public:
    explicit LivePeriods(std::size_t eventBytes = orvsynth::LivePlayer::eventRingBytes)
        : player(eventBytes) {
        orvsynth::Options options;
        options.sampleRate = rate;
        std::string error;
        synth_ = orvsynth::Synth::open(options, &error);
        EXPECT_TRUE(synth_) << error;
    }

    // Renders `count` periods, the output kept; frames count from an odd start, as a server's do.
    void play(int count) {
        float l[period], r[period];
        for (int i = 0; i < count; ++i) {
            player.period(*synth_, l, r, period, start);
            left.insert(left.end(), l, l + period);
            start += period;
        }
    }
    // The first frame from `from` on louder than a hundredth of the loudest there.
    std::size_t onset(std::size_t from) const {
        float peak = 0;
        for (std::size_t i = from; i < left.size(); ++i)
            peak = std::max(peak, std::fabs(left[i]));
        for (std::size_t i = from; i < left.size(); ++i)
            if (std::fabs(left[i]) > 0.01f * peak && peak > 0) return i;
        return left.size();
    }
    void feed(const Bytes& bytes, std::uint32_t frame) {
        EXPECT_TRUE(player.feed(bytes.data(), bytes.size(), frame));
    }

    orvsynth::Synth& synth() { return *synth_; }

    orvsynth::LivePlayer player;
    std::uint32_t start = 0xFFFFF000u; // the count wraps within the test
    std::vector<float> left;

  private:
    std::unique_ptr<orvsynth::Synth> synth_;
};

} // namespace

TEST(LivePlayer, each_event_is_heard_at_its_own_frame_not_at_the_start_of_its_period) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Case {
        const char* name;
        std::int64_t stamp; // frames after the start of the period the note is fed before
        std::int64_t heard; // where its onset lands, the same way
    } const cases[] = {
        {"at the period's start", 0, 0},
        {"a quarter in", 64, 64},
        {"half-way", 128, 128},
        {"three quarters in", 192, 192},
        {"between fluidsynth's blocks", 100, 100},
        {"in a later period", 3 * period + 64, 3 * period + 64},
        {"already due: at once", -1000, 0},
        {"from another clock, far ahead: at once", std::int64_t{1} << 24, 0},
    };
    LivePeriods live;
    // Dry, so that a note's tail has gone before the next one starts.
    live.feed(dataSet(device, card, {0x00, 0x00, 0x01, 0}), live.start);
    live.play(4);
    // The instrument's own onset after its note-on, measured at a period's start.
    live.feed({0x90, 60, 110}, live.start);
    std::size_t at = live.left.size();
    live.play(8);
    const auto own = static_cast<std::int64_t>(live.onset(at) - at);
    ASSERT_LT(own, static_cast<std::int64_t>(period));
    live.feed({0xB0, 120, 0}, live.start);
    live.play(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at = live.left.size();
        live.feed({0x90, 60, 110}, static_cast<std::uint32_t>(live.start + c.stamp));
        live.play(12);
        const auto heard = static_cast<std::int64_t>(live.onset(at) - at) - own;
        // fluidsynth starts a note at the next of its 64-frame blocks.
        EXPECT_GE(heard, c.heard - 63);
        EXPECT_LE(heard, c.heard + 63);
        live.feed({0xB0, 120, 0}, live.start);
        live.play(100);
    }
}

TEST(LivePlayer, a_full_ring_drops_and_counts_what_does_not_fit_and_takes_bytes_again_once_read) {
    SKIP_WITHOUT_SOUNDFONT();
    LivePeriods live(1024);
    const Bytes note = {0x90, 60, 100};
    std::size_t taken = 0, refused = 0;
    for (int i = 0; i < 1000; ++i)
        (live.player.feed(note.data(), note.size(), live.start) ? taken : refused)++;
    EXPECT_GT(taken, 50u);
    EXPECT_EQ(refused, 1000 - taken);
    EXPECT_EQ(live.player.droppedEvents(), refused);
    const Bytes tooLong(4096, 0x7F);
    EXPECT_FALSE(live.player.feed(tooLong.data(), tooLong.size(), live.start));
    EXPECT_EQ(live.player.droppedEvents(), refused + 1);
    live.play(1);
    EXPECT_TRUE(live.player.feed(note.data(), note.size(), live.start));
}

TEST(LivePlayer, answers_leave_whole_one_message_each) {
    SKIP_WITHOUT_SOUNDFONT();
    LivePeriods live;
    const Bytes set = dataSet(device, card, {0x00, 0x00, 0x01, 100});
    // Two requests in one run of bytes: a reverb level, then the master key shift.
    const Bytes ask = {0xF0, 0x41, 0x10, 0x56, 0x11, 0x00, 0x00, 0x01, 0x00,
                       0x00, 0x01, 0x7E, 0xF7, 0xF0, 0x41, 0x10, 0x42, 0x11,
                       0x40, 0x00, 0x05, 0x00, 0x00, 0x01, 0x3A, 0xF7};
    live.feed(set, live.start);
    live.feed(ask, live.start);
    live.play(1);
    std::vector<std::uint8_t> message;
    ASSERT_TRUE(live.player.takeAnswer(message));
    EXPECT_EQ(message, set);
    ASSERT_TRUE(live.player.takeAnswer(message));
    EXPECT_EQ(message, dataSet(device, gs, {0x40, 0x00, 0x05, 64}));
    EXPECT_FALSE(live.player.takeAnswer(message));
    EXPECT_EQ(live.player.droppedAnswers(), 0u);
}

TEST(LivePlayer, a_period_of_notes_controllers_requests_and_refused_messages_allocates_nothing) {
    SKIP_WITHOUT_SOUNDFONT();
#ifdef ORVTEST_SANITIZED
    GTEST_SKIP() << "the sanitizer's operator new cannot be replaced to count";
#endif
    LivePeriods live;
    Bytes busy;
    for (int ch = 0; ch < 16; ++ch) {
        const auto c = static_cast<std::uint8_t>(ch);
        const Bytes part = {static_cast<std::uint8_t>(0xC0 | c),
                            static_cast<std::uint8_t>(ch * 7),
                            static_cast<std::uint8_t>(0xB0 | c),
                            7,
                            100,
                            static_cast<std::uint8_t>(0xE0 | c),
                            0,
                            0x50,
                            static_cast<std::uint8_t>(0x90 | c),
                            static_cast<std::uint8_t>(40 + ch),
                            90,
                            static_cast<std::uint8_t>(0x90 | c),
                            static_cast<std::uint8_t>(52 + ch),
                            90};
        busy.insert(busy.end(), part.begin(), part.end());
    }
    Bytes release;
    for (int ch = 0; ch < 16; ++ch)
        release.insert(release.end(),
                       {static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(40 + ch), 0,
                        static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(52 + ch),
                        0});
    // What a fetch asks in the middle of the playing, each answered with one data set: the card's
    // effects and a part block, the GS system block, and the largest request (for the voice
    // reserves, which are all it gets).
    const Bytes asks[] = {dataRequest(device, card, 0x00, 0x00, 0x00, 10),
                          dataRequest(device, card, 0x01, 0x01, 0x00, 8),
                          dataRequest(device, gs, 0x40, 0x00, 0x00, 7),
                          dataRequest(device, gs, 0x40, 0x01, 0x10, 512)};
    Bytes asked;
    for (const Bytes& ask : asks)
        asked.insert(asked.end(), ask.begin(), ask.end());
    // What a sender may get wrong, each refused and counted, from the first one on: checksums, a
    // set too short to be one, another model, addresses the module keeps nothing at, a request
    // for another device and one with a wrong checksum, and a set longer than any it takes.
    auto wrongSum = [](Bytes m) {
        m[m.size() - 2] ^= 0x01;
        return m;
    };
    Bytes tooLong = {0xF0, 0x41, device, gs, 0x12, 0x40, 0x01, 0x30};
    tooLong.insert(tooLong.end(), orvsynth::longestSysexTaken + 100, 0x01);
    tooLong.push_back(0xF7);
    const Bytes refused[] = {wrongSum(dataSet(device, gs, {0x40, 0x01, 0x30, 0x04})),
                             wrongSum(dataSet(device, card, {0x01, 0x02, 0x05, 0x40})),
                             {0xF0, 0x41, device, gs, 0x12, 0xF7},
                             dataSet(device, 0x16, {0x10, 0x00, 0x00, 0x01}),
                             dataSet(device, gs, {0x40, 0x30, 0x00, 0x01, 0x02}),
                             dataSet(device, card, {0x02, 0x00, 0x00, 0x01}),
                             dataRequest(0x11, gs, 0x40, 0x00, 0x00, 7),
                             wrongSum(dataRequest(device, gs, 0x40, 0x00, 0x00, 7)),
                             tooLong};
    Bytes wrong;
    for (const Bytes& r : refused)
        wrong.insert(wrong.end(), r.begin(), r.end());
    live.left.reserve(live.left.size() + 3 * 22 * period);
    // The first round grows what the sound keeps to its size; the rounds after reuse it. The
    // requests and the refused messages come from the second on, so that their first answers and
    // refusals are counted too.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        live.feed(busy, live.start + 10);
        if (round > 0) live.feed(asked, live.start + 100);
        if (round > 0) live.feed(wrong, live.start + 150);
        live.feed(release, live.start + 200);
        const std::size_t ignored = live.synth().ignoredMessages();
        allocations = 0;
        counting = round > 0;
        live.play(2);
        counting = false;
        EXPECT_EQ(allocations, 0u);
        // All but the two requests, which are not answered, are counted as of no use.
        EXPECT_EQ(live.synth().ignoredMessages() - ignored,
                  round > 0 ? std::size(refused) - 2 : 0u);
        EXPECT_EQ(live.synth().tooLongMessages(), static_cast<std::size_t>(round));
        std::size_t answers = 0;
        std::vector<std::uint8_t> message;
        while (live.player.takeAnswer(message)) {
            ++answers;
            ASSERT_GT(message.size(), 10u);
            EXPECT_EQ(message[4], 0x12) << "a data set";
            EXPECT_EQ(message.back(), 0xF7);
        }
        EXPECT_EQ(answers, round > 0 ? std::size(asks) : 0u);
        live.play(20);
    }
    EXPECT_EQ(live.player.droppedAnswers(), 0u);
}
