// The sound module heard: what each setting of the card's map, GS and the controllers does to
// the rendered audio.
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvtest;

namespace {

constexpr int flute = 73;
constexpr int sawLead = 81;
constexpr double a4 = 440.0;

Bytes program(int channel, int number) {
    return {static_cast<std::uint8_t>(0xC0 + channel - 1), static_cast<std::uint8_t>(number)};
}

Bytes controller(int channel, int number, int value) {
    return {static_cast<std::uint8_t>(0xB0 + channel - 1), static_cast<std::uint8_t>(number),
            static_cast<std::uint8_t>(value)};
}

Bytes pressure(int channel, int value) {
    return {static_cast<std::uint8_t>(0xD0 + channel - 1), static_cast<std::uint8_t>(value)};
}

// A4 on a flute on channel 1 after the set-up and `during` (sent just after the note starts),
// 1.5 s of it.
Stereo fluteNote(const Bytes& setup, const Bytes& during = {}) {
    SynthPlayer p;
    if (!p.ready()) return {};
    p.send(gsReset());
    p.send(program(1, flute));
    p.send(setup);
    p.playUntil(0.05);
    p.send({0x90, 69, 100});
    p.playUntil(0.1);
    p.send(during);
    p.playUntil(1.6);
    return p.audio;
}

} // namespace

TEST(SynthSound, tunings_keyshifts_and_bends_move_the_pitch_by_their_amount) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Case {
        const char* name;
        Bytes setup;
        Bytes during;
        double cents;
    } const cases[] = {
        {"master key shift +12", dataSet(device, gs, {0x40, 0x00, 0x05, 64 + 12}), {}, 1200},
        {"master key shift -5", dataSet(device, gs, {0x40, 0x00, 0x05, 64 - 5}), {}, -500},
        {"master tune +50 cents",
         dataSet(device, gs, {0x40, 0x00, 0x00, 0x00, 0x05, 0x0F, 0x04}),
         {},
         50},
        {"master tune -100 cents",
         dataSet(device, gs, {0x40, 0x00, 0x00, 0x00, 0x00, 0x01, 0x08}),
         {},
         -100},
        {"coarse tune +7 (RPN 2)", parameter(1, true, 0, 2, 64 + 7), {}, 700},
        {"fine tune +25 cents (RPN 1)",
         join({parameter(1, true, 0, 1, 80), controller(1, 38, 0)}),
         {},
         25},
        {"key shift and coarse tune add",
         join({dataSet(device, gs, {0x40, 0x00, 0x05, 64 + 2}), parameter(1, true, 0, 2, 64 - 7)}),
         {},
         -500},
        {"full bend at the default range", {}, {0xE0, 0x7F, 0x7F}, 200},
        {"full bend at range 12 (RPN 0)", parameter(1, true, 0, 0, 12), {0xE0, 0x7F, 0x7F}, 1200},
        {"bend down at range 5", parameter(1, true, 0, 0, 5), {0xE0, 0x00, 0x00}, -500},
    };
    // The SoundFont's own sample is a few cents off 440 Hz: the settings move it from there.
    const double plain = peakFrequency(fluteNote({}).span(0.4, 1.5), a4 / 1.1, a4 * 1.1);
    ASSERT_NEAR(cents(plain, a4), 0, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Stereo s = fluteNote(c.setup, c.during);
        const double expected = plain * std::pow(2.0, c.cents / 1200.0);
        const double f = peakFrequency(s.span(0.4, 1.5), expected / 1.4, expected * 1.4);
        EXPECT_NEAR(cents(f, plain), c.cents, 1.5) << f << " Hz";
    }
}

TEST(SynthSound, modulation_and_aftertouch_pitch_depth_spread_the_note_as_the_part_map_says) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Case {
        const char* name;
        Bytes setup;
        Bytes during;
        bool vibrato;
    } const cases[] = {
        {"no modulation", {}, {}, false},
        {"mod wheel at depth 0", dataSet(device, card, {0x01, 0x01, 0x03, 0}),
         controller(1, 1, 127), false},
        {"mod wheel at depth 127", dataSet(device, card, {0x01, 0x01, 0x03, 127}),
         controller(1, 1, 127), true},
        {"depth 127 on another part", dataSet(device, card, {0x01, 0x02, 0x03, 127}),
         controller(1, 1, 0), false},
        {"aftertouch at the default depth 0", {}, pressure(1, 127), false},
        {"aftertouch at depth 127", dataSet(device, card, {0x01, 0x01, 0x07, 127}),
         pressure(1, 127), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Stereo s = fluteNote(c.setup, c.during);
        const double share = energyNear(s.span(0.4, 1.5), a4, 40, 200, 800);
        if (c.vibrato) {
            EXPECT_LT(share, 0.5);
        } else {
            EXPECT_GT(share, 0.8);
        }
    }
}

TEST(SynthSound, aftertouch_amplitude_and_receive_channels_decide_the_level) {
    SKIP_WITHOUT_SOUNDFONT();
    const double plain = rms(fluteNote({}).span(0.4, 1.5));
    ASSERT_GT(plain, 1e-3);
    struct Case {
        const char* name;
        Bytes setup;
        Bytes during;
        double lo, hi; // dB against the plain note
    } const cases[] = {
        {"amplitude -100 % without pressure",
         dataSet(device, card, {0x01, 0x01, 0x05, 0}),
         {},
         -1,
         1},
        {"amplitude -100 % at full pressure",
         join({dataSet(device, card, {0x01, 0x01, 0x05, 0}), pressure(1, 127)}),
         {},
         -200,
         -40},
        {"amplitude -50 % at full pressure",
         join({dataSet(device, card, {0x01, 0x01, 0x05, 32}), pressure(1, 127)}),
         {},
         -7,
         -5},
        {"amplitude -100 % on another part",
         join({dataSet(device, card, {0x01, 0x02, 0x05, 0}), pressure(1, 127)}),
         {},
         -1,
         1},
        {"part 1 receives on no channel",
         dataSet(device, card, {0x01, 0x01, 0x00, 0x10}),
         {},
         -200,
         -60},
        {"part 1 receives on channel 2",
         dataSet(device, card, {0x01, 0x01, 0x00, 0x01}),
         {},
         -200,
         -60},
        {"part 3 also receives on channel 1",
         join({dataSet(device, card, {0x01, 0x03, 0x00, 0x00}), program(1, flute)}),
         {},
         5,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double level = decibels(rms(fluteNote(c.setup, c.during).span(0.4, 1.5)) / plain);
        EXPECT_GE(level, c.lo);
        EXPECT_LE(level, c.hi);
    }
}

TEST(SynthSound, pan_moves_the_note_between_the_sides) {
    SKIP_WITHOUT_SOUNDFONT();
    // Without the reverb, whose tail fills both sides alike; the centre is where the SoundFont
    // places the instrument itself.
    auto balance = [](const Bytes& pan) {
        const Stereo s = fluteNote(join({dataSet(device, card, {0x00, 0x00, 0x01, 0}), pan}));
        return decibels(rms(s.span(0.4, 1.5, -1)) / rms(s.span(0.4, 1.5, 1)));
    };
    const double own = balance({});
    struct Case {
        int pan;
        double lo, hi; // left over right, dB
    } const cases[] = {{0, 40, 400}, {64, own - 0.5, own + 0.5}, {127, -400, -40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        const double b = balance(controller(1, 10, c.pan));
        EXPECT_GE(b, c.lo);
        EXPECT_LE(b, c.hi);
    }
}

TEST(SynthSound, aftertouch_cutoff_darkens_the_sound) {
    SKIP_WITHOUT_SOUNDFONT();
    auto centroidWith = [](const Bytes& setup, const Bytes& during) {
        SynthPlayer p;
        p.send(program(1, sawLead));
        p.send(setup);
        p.playUntil(0.05);
        p.send({0x90, 57, 100});
        p.send(during);
        p.playUntil(1.0);
        return centroid(p.audio.span(0.3, 1.0));
    };
    const Bytes darkest = dataSet(device, card, {0x01, 0x01, 0x04, 0});
    const double open = centroidWith(darkest, {});
    const double closed = centroidWith(darkest, pressure(1, 127));
    const double brighter =
        centroidWith(dataSet(device, card, {0x01, 0x01, 0x04, 127}), pressure(1, 127));
    EXPECT_LT(closed, open * 0.5) << open << " Hz against " << closed << " Hz";
    EXPECT_GE(brighter, open * 0.95);
}
