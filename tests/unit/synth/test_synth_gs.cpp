// The sound module as a GS module: the part block, the system parameters, the effect macros, the
// part NRPNs and the GS defaults heard on rendered audio, and answered to data requests.
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvtest;

namespace {

constexpr int flute = 73;
constexpr int organ = 19;
constexpr int sawLead = 81;
constexpr int piano = 0;
constexpr int snare = 38;
constexpr int cowbell = 56;
constexpr double a4 = 440.0;

// A value of the GS part block 40 1b nn; block 0 is part 10, 1..9 parts 1..9, A..F 11..16.
Bytes gsPart(int block, int offset, int value) {
    return dataSet(device, gs, {0x40, 0x10 | block, offset, value});
}

int partAddressOf(int channel) {
    return channel == 10 ? 0 : channel < 10 ? channel : channel - 1;
}

Bytes gsSystem(int a2, int a3, int value) {
    return dataSet(device, gs, {0x40, a2, a3, value});
}

Bytes bytes(std::initializer_list<int> b) {
    Bytes out;
    for (int v : b)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// A note of `program` on `channel` from 0.05 s to `off` after a GS reset and the set-up, rendered
// to `until`.
Stereo noteAfter(const Bytes& setup, int channel = 1, int program = flute, int key = 69,
                 double off = 1.6, double until = 1.6) {
    SynthPlayer p;
    if (!p.ready()) return {};
    p.send(gsReset());
    p.send(bytes({0xC0 + channel - 1, program}));
    p.send(setup);
    p.note(channel, key, 100, 0.05, off);
    p.playUntil(until);
    return p.audio;
}

double balanceOf(const Stereo& s, double from, double to) {
    return decibels(rms(s.span(from, to, -1)) / std::max(rms(s.span(from, to, 1)), 1e-12));
}

// The pitch in 40 ms windows every 5 ms, and how often it swings around its mean a second.
double vibratoRate(const Stereo& s, double from, double to) {
    std::vector<double> f;
    for (double t = from; t + 0.04 <= to; t += 0.005)
        f.push_back(peakFrequency(s.span(t, t + 0.04), 300, 600));
    double mean = 0;
    for (double v : f)
        mean += v;
    mean /= f.size();
    int crossings = 0;
    for (std::size_t i = 1; i < f.size(); ++i)
        if ((f[i - 1] - mean) * (f[i] - mean) < 0) ++crossings;
    return crossings / 2.0 / (to - from);
}

} // namespace

TEST(SynthGs, the_part_block_sets_level_balance_and_sends_of_its_own_part) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Measure {
        double level, balance, tail, correlation;
    };
    // The note ends at 1.0 s: the tail is what the reverb leaves after it.
    auto measure = [](const Bytes& setup, int channel) {
        const Stereo s = noteAfter(setup, channel, flute, 69, 1.0, 2.0);
        return Measure{rms(s.span(0.3, 1.0)), balanceOf(s, 0.3, 1.0), rms(s.span(1.3, 1.8)),
                       sideCorrelation(s, 0.3, 1.0)};
    };
    struct Case {
        const char* name;
        int channel;
        int block;
        int offset;
        int value;
    } const cases[] = {
        {"part level 0, part 1", 1, 0x1, 0x19, 0},
        {"part level 0, part 10", 10, 0x0, 0x19, 0},
        {"part level 0, part 11", 11, 0xA, 0x19, 0},
        {"part level 0, part 16", 16, 0xF, 0x19, 0},
        {"part level 50", 1, 0x1, 0x19, 50},
        {"pan left", 1, 0x1, 0x1C, 1},
        {"pan right", 3, 0x3, 0x1C, 127},
        {"reverb send 127", 1, 0x1, 0x22, 127},
        {"reverb send 0", 9, 0x9, 0x22, 0},
        {"chorus send 127", 1, 0x1, 0x21, 127},
        {"part level 0 of another part", 1, 0x2, 0x19, 0},
    };
    // Balance without the effects, whose output fills both sides.
    const Bytes dry = join({gsSystem(0x01, 0x33, 0), gsSystem(0x01, 0x3A, 0)});
    Measure plain[17], plainDry[17];
    for (int ch : {1, 3, 9, 10, 11, 16})
        plain[ch] = measure({}, ch);
    for (int ch : {1, 3})
        plainDry[ch] = measure(dry, ch);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool pan = c.offset == 0x1C;
        const Measure m =
            measure(join({pan ? dry : Bytes{}, gsPart(c.block, c.offset, c.value)}), c.channel);
        const Measure& p = pan ? plainDry[c.channel] : plain[c.channel];
        const double level = decibels(m.level / p.level);
        if (c.block != partAddressOf(c.channel)) {
            EXPECT_NEAR(level, 0, 0.1);
            continue;
        }
        switch (c.offset) {
        case 0x19:
            if (c.value == 0) {
                EXPECT_LT(level, -60);
            } else {
                // Part level is the part's volume (controller 7): 50 of 100 is about -12 dB.
                EXPECT_LT(level, -8);
                EXPECT_GT(level, -16);
            }
            break;
        case 0x1C:
            if (c.value < 64) {
                EXPECT_GT(m.balance, 40);
            } else {
                EXPECT_LT(m.balance, -40);
            }
            break;
        case 0x22:
            if (c.value == 0) {
                EXPECT_LT(decibels(m.tail / p.tail), -10);
            } else {
                // fluidsynth adds the controller's 0..20 % to the SoundFont's own send.
                EXPECT_GT(decibels(m.tail / p.tail), 3);
            }
            break;
        case 0x21:
            EXPECT_LT(m.correlation, p.correlation - 0.1);
            break;
        }
    }
}

TEST(SynthGs, use_for_rhythm_part_makes_a_part_play_the_drum_set) {
    SKIP_WITHOUT_SOUNDFONT();
    // The snare on part 10 (drums after a GS reset) against the same key on part 2.
    const double drums = centroid(noteAfter({}, 10, 0, snare, 0.3, 0.5).span(0.05, 0.3));
    const double melodic = centroid(noteAfter({}, 2, piano, snare, 0.3, 0.5).span(0.05, 0.3));
    ASSERT_GT(drums, melodic * 2);
    struct Case {
        const char* name;
        Bytes setup;
        bool drum;
    } const cases[] = {
        {"map 1", gsPart(0x2, 0x15, 1), true},
        {"map 2", gsPart(0x2, 0x15, 2), true},
        {"map 1, then off", join({gsPart(0x2, 0x15, 1), gsPart(0x2, 0x15, 0)}), false},
        {"map 1 on part 3", gsPart(0x3, 0x15, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double f = centroid(noteAfter(c.setup, 2, piano, snare, 0.3, 0.5).span(0.05, 0.3));
        EXPECT_NEAR(f, c.drum ? drums : melodic, (c.drum ? drums : melodic) * 0.1) << f << " Hz";
    }
}

TEST(SynthGs, master_volume_and_master_pan_set_the_whole_output) {
    SKIP_WITHOUT_SOUNDFONT();
    const Stereo plain = noteAfter({});
    const double level = rms(plain.span(0.3, 1.5));
    const double balance = balanceOf(plain, 0.3, 1.5);
    struct Case {
        const char* name;
        Bytes setup;
        double lo, hi;     // level, dB against the plain note
        double balanceMin; // left over right, dB, beyond the plain balance
    } const cases[] = {
        {"volume 0", gsSystem(0x00, 0x04, 0), -400, -100, -400},
        {"volume 64", gsSystem(0x00, 0x04, 64), -7, -5, -1},
        {"volume 127", gsSystem(0x00, 0x04, 127), -0.5, 0.5, -1},
        {"pan left", gsSystem(0x00, 0x06, 1), -400, 400, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Stereo s = noteAfter(c.setup);
        const double l = decibels(rms(s.span(0.3, 1.5)) / level);
        EXPECT_GE(l, c.lo);
        EXPECT_LE(l, c.hi);
        if (c.balanceMin > -400) {
            EXPECT_GE(balanceOf(s, 0.3, 1.5) - balance, c.balanceMin);
        }
    }
}

namespace {

// A side stick-like short hit (the cowbell) on the drum part with its reverb send full; 3 s.
Stereo hitWith(const Bytes& setup) {
    SynthPlayer p;
    p.send(gsReset());
    p.send({0xB9, 91, 127});
    p.send(setup);
    p.note(10, cowbell, 120, 0.05, 0.1);
    p.playUntil(3.0);
    return p.audio;
}

} // namespace

TEST(SynthGs, the_reverb_macros_give_rooms_halls_a_plate_and_delays) {
    SKIP_WITHOUT_SOUNDFONT();
    auto tail = [](const Stereo& s) { return rms(s.span(0.6, 0.8)); };
    const double dry = tail(hitWith(gsSystem(0x01, 0x33, 0)));
    const Stereo room = hitWith(gsSystem(0x01, 0x30, 0));
    const Stereo hall = hitWith(gsSystem(0x01, 0x30, 4));
    const Stereo plate = hitWith(gsSystem(0x01, 0x30, 5));
    for (const Stereo* s : {&room, &hall, &plate})
        EXPECT_GT(decibels(tail(*s) / std::max(dry, 1e-9)), 20);
    // A room dies sooner than a hall.
    const double roomDecay = decibels(rms(room.span(0.3, 0.5)) / rms(room.span(1.0, 1.2)));
    const double hallDecay = decibels(rms(hall.span(0.3, 0.5)) / rms(hall.span(1.0, 1.2)));
    EXPECT_GT(roomDecay, hallDecay + 6) << roomDecay << " dB against " << hallDecay << " dB";
    // The reverb time of the macro's own character lengthens it.
    const Stereo longRoom = hitWith(join({gsSystem(0x01, 0x30, 0), gsSystem(0x01, 0x34, 127)}));
    EXPECT_GT(roomDecay, decibels(rms(longRoom.span(0.3, 0.5)) / rms(longRoom.span(1.0, 1.2))) + 6);

    // Delay: repeats at the macro's time, panning delay: repeats that alternate the sides.
    const std::vector<double> delay = repeats(hitWith(gsSystem(0x01, 0x30, 6)));
    ASSERT_GE(delay.size(), 3u);
    const double gap = delay[1] - delay[0];
    EXPECT_GT(gap, 0.05);
    EXPECT_NEAR(delay[2] - delay[1], gap, 0.02);
    const Stereo panning = hitWith(join({gsSystem(0x01, 0x30, 7), gsSystem(0x01, 0x35, 100)}));
    const std::vector<double> pans = repeats(panning);
    ASSERT_GE(pans.size(), 3u);
    const double first = balanceOf(panning, pans[1], pans[1] + 0.03);
    const double second = balanceOf(panning, pans[2], pans[2] + 0.03);
    EXPECT_GT(std::fabs(first - second), 10) << first << " dB, then " << second << " dB";
}

TEST(SynthGs, the_chorus_macros_and_the_chorus_level_widen_the_sound) {
    SKIP_WITHOUT_SOUNDFONT();
    auto correlation = [](const Bytes& setup) {
        return sideCorrelation(
            noteAfter(join({gsSystem(0x01, 0x33, 0), bytes({0xB0, 93, 127}), setup})), 0.4, 1.5);
    };
    const double dry = correlation(gsSystem(0x01, 0x3A, 0));
    const double reset = correlation({});
    // After a GS reset the chorus is "Chorus 3" at level 64: controller 93 is heard.
    EXPECT_LT(reset, dry - 0.1) << dry << " against " << reset;
    for (int m = 0; m < 8; ++m) {
        SCOPED_TRACE(m);
        EXPECT_LT(correlation(gsSystem(0x01, 0x38, m)), dry - 0.05);
    }
}

TEST(SynthGs, the_part_nrpns_change_the_tones_vibrato_filter_and_envelope) {
    SKIP_WITHOUT_SOUNDFONT();
    auto nrpn = [](int lsb, int value) { return parameter(1, false, 0x01, lsb, value); };
    // Vibrato depth and rate and delay, on the flute's own LFO without the wheel.
    const Stereo plain = noteAfter({});
    EXPECT_GT(energyNear(plain.span(0.4, 1.5), a4, 40, 200, 800), 0.8);
    const Stereo deep = noteAfter(nrpn(0x09, 127));
    EXPECT_LT(energyNear(deep.span(0.4, 1.5), a4, 40, 200, 800), 0.5);
    const double rate = vibratoRate(deep, 0.4, 1.5);
    EXPECT_GT(rate, 3);
    const double fast = vibratoRate(noteAfter(join({nrpn(0x09, 127), nrpn(0x08, 127)})), 0.4, 1.5);
    const double slow = vibratoRate(noteAfter(join({nrpn(0x09, 127), nrpn(0x08, 20)})), 0.4, 1.5);
    EXPECT_GT(fast, rate * 1.5) << fast << " Hz against " << rate << " Hz";
    EXPECT_LT(slow, rate * 0.75) << slow << " Hz against " << rate << " Hz";
    const Stereo late = noteAfter(join({nrpn(0x09, 127), nrpn(0x0A, 127)}));
    EXPECT_GT(energyNear(late.span(0.1, 0.4), a4, 40, 200, 800), 0.8);
    EXPECT_LT(energyNear(late.span(1.1, 1.5), a4, 40, 200, 800), 0.5);

    // The filter, on a saw lead that has one.
    const Stereo saw = noteAfter({}, 1, sawLead, 57);
    const Stereo closed = noteAfter(nrpn(0x20, 0), 1, sawLead, 57);
    EXPECT_LT(centroid(closed.span(0.3, 1.0)), centroid(saw.span(0.3, 1.0)) * 0.6);
    // Resonance gathers the sound at the cutoff.
    const Stereo halfOpen = noteAfter(nrpn(0x20, 40), 1, sawLead, 45);
    const Stereo resonant = noteAfter(join({nrpn(0x20, 40), nrpn(0x21, 127)}), 1, sawLead, 45);
    const double peak = peakFrequency(resonant.span(0.3, 1.0), 300, 5000);
    const double gathered = energyNear(resonant.span(0.3, 1.0), peak, 50, 100, 5000);
    const double spread = energyNear(halfOpen.span(0.3, 1.0), peak, 50, 100, 5000);
    EXPECT_GT(gathered, spread * 1.2) << gathered << " against " << spread << " at " << peak;

    // The envelope: a slow attack, a long and a short release after the note ends at 0.6 s.
    const double start = rms(plain.span(0.05, 0.15));
    EXPECT_LT(decibels(rms(noteAfter(nrpn(0x63, 127)).span(0.05, 0.15)) / start), -10);
    // Without the reverb, whose tail does not follow the note's.
    auto tailWith = [&](const Bytes& setup) {
        const Bytes dry = join({gsSystem(0x01, 0x33, 0), setup});
        return rms(noteAfter(dry, 1, flute, 69, 0.6, 1.6).span(0.7, 0.9));
    };
    const double tail = tailWith({});
    const double longTail = tailWith(nrpn(0x66, 127));
    const double shortTail = tailWith(nrpn(0x66, 0));
    EXPECT_GT(decibels(longTail / tail), 10);
    EXPECT_LT(decibels(shortTail / tail), -10);
    // Decay: the piano falls faster from its start with a short decay.
    const Stereo pianoPlain = noteAfter({}, 1, piano, 60);
    const Stereo pianoShort = noteAfter(nrpn(0x64, 0), 1, piano, 60);
    EXPECT_LT(decibels(rms(pianoShort.span(0.8, 1.2)) / rms(pianoPlain.span(0.8, 1.2))), -6);
}

TEST(SynthGs, after_a_gs_reset_the_chorus_is_heard_through_the_controller_and_drum_sends) {
    SKIP_WITHOUT_SOUNDFONT();
    auto hit = [](const Bytes& setup) {
        SynthPlayer p;
        p.send(gsReset());
        p.send(setup);
        p.note(10, cowbell, 110, 0.05, 0.3);
        p.playUntil(0.6);
        return sideCorrelation(p.audio, 0.05, 0.3);
    };
    const double plain = hit({});
    const double sent = hit(parameter(10, false, 0x1E, cowbell, 127));
    EXPECT_LT(sent, plain - 0.1) << plain << " against " << sent;
    const double controller = hit(bytes({0xB9, 93, 127}));
    EXPECT_LT(controller, plain - 0.1) << plain << " against " << controller;
}

TEST(SynthGs, controller_91_at_0_leaves_a_part_dry) {
    SKIP_WITHOUT_SOUNDFONT();
    // A piano's tail after the note: with controller 91 at 0 as with no reverb at all.
    auto pianoTail = [](const Bytes& setup) {
        const Stereo s = noteAfter(setup, 1, piano, 60, 0.5, 2.0);
        return rms(s.span(1.2, 1.8));
    };
    const double noReverb = pianoTail(gsSystem(0x01, 0x33, 0));
    const double dry = pianoTail(bytes({0xB0, 91, 0}));
    EXPECT_NEAR(decibels(dry / noReverb), 0, 1) << dry << " against " << noReverb;
    // A hard-left organ leaves nothing on the right.
    const Stereo left = noteAfter(join({bytes({0xB0, 91, 0}), bytes({0xB0, 10, 0})}), 1, organ);
    EXPECT_LT(rms(left.span(0.3, 1.5, 1)), rms(left.span(0.3, 1.5, -1)) * 1e-3)
        << decibels(rms(left.span(0.3, 1.5, 1))) << " dBFS on the right";
}

TEST(SynthGs, fine_tune_takes_the_whole_fourteen_bits) {
    SKIP_WITHOUT_SOUNDFONT();
    const double plain = peakFrequency(noteAfter({}).span(0.4, 1.5), a4 / 1.1, a4 * 1.1);
    struct Case {
        int msb, lsb;
        double cents;
    } const cases[] = {
        {0x00, 0x00, -100}, {0x00, 0x01, -99.99}, {0x01, 0x00, -98.44},
        {0x40, 0x00, 0},    {0x7F, 0x7F, 99.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.msb) + " " + std::to_string(c.lsb));
        const Stereo s =
            noteAfter(join({parameter(1, true, 0, 1, c.msb), bytes({0xB0, 38, c.lsb})}));
        const double expected = plain * std::pow(2.0, c.cents / 1200.0);
        const double f = peakFrequency(s.span(0.4, 1.5), expected / 1.1, expected * 1.1);
        EXPECT_NEAR(cents(f, plain), c.cents, 1.5) << f << " Hz";
    }
}

namespace {

Bytes request(int model, int a1, int a2, int a3, int size) {
    return dataRequest(0x10, model, a1, a2, a3, size);
}

} // namespace

TEST(SynthGs, every_gs_value_the_module_keeps_is_answered_to_a_data_request) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Case {
        const char* name;
        Bytes setup;
        Bytes ask;
        Bytes answer;
    } const cases[] = {
        {"the system values after a GS reset",
         {},
         request(gs, 0x40, 0x00, 0x04, 3),
         dataSet(device, gs, {0x40, 0x00, 0x04, 127, 64, 64})},
        {"master volume set", gsSystem(0x00, 0x04, 30), request(gs, 0x40, 0x00, 0x04, 1),
         gsSystem(0x00, 0x04, 30)},
        {"the reverb macro's values, up to the address kept nothing at", gsSystem(0x01, 0x30, 0),
         request(gs, 0x40, 0x01, 0x30, 8),
         dataSet(device, gs, {0x40, 0x01, 0x30, 0, 0, 3, 64, 80, 0})},
        {"the chorus after a GS reset",
         {},
         request(gs, 0x40, 0x01, 0x38, 8),
         dataSet(device, gs, {0x40, 0x01, 0x38, 2, 0, 64, 8, 80, 3, 19, 0})},
        {"the reverb pre-delay", gsSystem(0x01, 0x37, 20), request(gs, 0x40, 0x01, 0x37, 1),
         gsSystem(0x01, 0x37, 20)},
        {"part 10's tone and receive channel after a GS reset",
         {},
         request(gs, 0x40, 0x10, 0x00, 3),
         dataSet(device, gs, {0x40, 0x10, 0x00, 0, 0, 9})},
        {"a program and bank sent as controllers", bytes({0xB1, 0, 8, 0xC1, 25}),
         request(gs, 0x40, 0x12, 0x00, 2), dataSet(device, gs, {0x40, 0x12, 0x00, 8, 25})},
        {"part 10 is rhythm map 1", {}, request(gs, 0x40, 0x10, 0x15, 1), gsPart(0x0, 0x15, 1)},
        {"part level, velocity, pan and key range after a GS reset",
         {},
         request(gs, 0x40, 0x11, 0x19, 6),
         dataSet(device, gs, {0x40, 0x11, 0x19, 100, 64, 64, 64, 0, 127})},
        {"volume and pan sent as controllers are the part's level and pan",
         bytes({0xB0, 7, 80, 0xB0, 10, 20}), request(gs, 0x40, 0x11, 0x19, 4),
         dataSet(device, gs, {0x40, 0x11, 0x19, 80, 64, 64, 20})},
        {"the sends, controllers 93 and 91", bytes({0xB3, 93, 50, 0xB3, 91, 60}),
         request(gs, 0x40, 0x14, 0x21, 2), dataSet(device, gs, {0x40, 0x14, 0x21, 50, 60})},
        {"the tone modify values, set by NRPN and data set",
         join({parameter(1, false, 0x01, 0x08, 70), gsPart(0x1, 0x37, 90)}),
         request(gs, 0x40, 0x11, 0x30, 8),
         dataSet(device, gs, {0x40, 0x11, 0x30, 70, 64, 64, 64, 64, 64, 64, 90})},
        {"a receive channel set in the GS map reads back in the card's", gsPart(0x2, 0x02, 5),
         request(card, 0x01, 0x02, 0x00, 1), dataSet(device, card, {0x01, 0x02, 0x00, 5})},
        {"the card's drum switch reads back as the rhythm part",
         dataSet(device, card, {0x01, 0x03, 0x01, 1}), request(gs, 0x40, 0x13, 0x15, 1),
         gsPart(0x3, 0x15, 1)},
        {"map 2 reads back as the card's drum switch on", gsPart(0x4, 0x15, 2),
         request(card, 0x01, 0x04, 0x01, 1), dataSet(device, card, {0x01, 0x04, 0x01, 1})},
    };
    SynthPlayer p;
    ASSERT_TRUE(p.ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.send(gsReset());
        p.send(c.setup);
        EXPECT_TRUE(p.synth().takeAnswers().empty());
        p.send(c.ask);
        EXPECT_EQ(p.synth().takeAnswers(), c.answer);
    }
}
