// The sound module's effects, drum notes and voices heard: reverb and echo tails, chorus width,
// each drum note's own settings, and the voice reserve.
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvtest;

namespace {

constexpr int sideStick = 37;
constexpr int cowbell = 56;
constexpr int closedHiHat = 42;
constexpr int flute = 73;

Bytes reverbSetting(int parameter, int value) {
    return dataSet(device, card, {0x00, 0x00, parameter, value});
}

// A short side stick on the drum part, its reverb send full, after the set-up; 3 s in all.
Stereo stickWith(std::initializer_list<Bytes> setup) {
    SynthPlayer p;
    p.send(gsReset());
    p.send({0xB9, 91, 127});
    for (const Bytes& b : setup)
        p.send(b);
    p.note(10, sideStick, 120, 0.05, 0.1);
    p.playUntil(3.0);
    return p.audio;
}

} // namespace

TEST(SynthEffects, reverb_level_and_time_decide_the_tail) {
    SKIP_WITHOUT_SOUNDFONT();
    auto tail = [](int level, int time) {
        const Stereo s = stickWith(
            {reverbSetting(0x00, 4), reverbSetting(0x01, level), reverbSetting(0x02, time)});
        return std::pair{rms(s.span(0.4, 0.6)), rms(s.span(1.4, 1.6))};
    };
    const auto none = tail(0, 64);
    const auto full = tail(127, 64);
    const auto shortTime = tail(127, 0);
    const auto longTime = tail(127, 127);
    EXPECT_GT(decibels(full.first / std::max(none.first, 1e-9)), 20);
    // The longer time loses less between 0.5 s and 1.5 s.
    const double decayShort = decibels(shortTime.first / shortTime.second);
    const double decayLong = decibels(longTime.first / longTime.second);
    EXPECT_GT(decayShort, decayLong + 10) << decayShort << " dB against " << decayLong << " dB";
}

TEST(SynthEffects, the_echo_types_repeat_at_the_delay_time_as_often_as_the_feedback_says) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Case {
        const char* name;
        int type;
        int delayTime;
        int feedback;
        std::size_t leastRepeats, mostRepeats;
    } const cases[] = {
        {"Echo without feedback", 6, 40, 0, 1, 1},
        {"Echo with feedback", 6, 40, 110, 4, 20},
        {"Echo, a longer delay", 6, 80, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Stereo s =
            stickWith({reverbSetting(0x00, c.type), reverbSetting(0x01, 127),
                       reverbSetting(0x03, c.delayTime), reverbSetting(0x04, c.feedback)});
        const std::vector<double> peaks = repeats(s, 0);
        ASSERT_GE(peaks.size(), 2u);
        // The hit itself, then the repeats at multiples of the delay (10 + 5 * time ms).
        const double delay = (10 + 5 * c.delayTime) / 1000.0;
        EXPECT_GE(peaks.size() - 1, c.leastRepeats);
        EXPECT_LE(peaks.size() - 1, c.mostRepeats);
        for (std::size_t i = 1; i < peaks.size(); ++i)
            EXPECT_NEAR(peaks[i] - peaks[0], i * delay, 0.02) << "repeat " << i;
    }
}

TEST(SynthEffects, the_balanced_echo_alternates_between_the_sides) {
    SKIP_WITHOUT_SOUNDFONT();
    const Stereo s = stickWith({reverbSetting(0x00, 7), reverbSetting(0x01, 127),
                                reverbSetting(0x03, 40), reverbSetting(0x04, 100)});
    const double delay = 0.21;
    // The hit at 0.05 s; its repeats at 0.26 s (left), 0.47 s (right), 0.68 s (left).
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const double at = 0.05 + i * delay;
        const double l = rms(s.span(at, at + 0.03, -1)), r = rms(s.span(at, at + 0.03, 1));
        if (i % 2) {
            EXPECT_GT(decibels(l / r), 10);
        } else {
            EXPECT_GT(decibels(r / l), 10);
        }
    }
}

TEST(SynthEffects, chorus_level_widens_the_stereo_image) {
    SKIP_WITHOUT_SOUNDFONT();
    auto correlation = [](int level) {
        SynthPlayer p;
        p.send(gsReset());
        p.send({0xC0, flute});
        p.send(reverbSetting(0x01, 0));
        p.send({0xB0, 93, 127});
        p.send(dataSet(device, card, {0x00, 0x00, 0x05, level}));
        p.note(1, 69, 100, 0.05, 1.5);
        return sideCorrelation(p.audio, 0.4, 1.4);
    };
    const double dry = correlation(0);
    const double wet = correlation(127);
    EXPECT_LT(wet, dry - 0.1) << dry << " against " << wet;
}

// Each drum note keeps its own settings: the edited note changes, the other one does not.
TEST(SynthEffects, drum_parameters_change_only_their_own_note) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Measure {
        double level, balance, centroid, tail, correlation;
    };
    auto hit = [](int note, const Bytes& setup) {
        SynthPlayer p;
        p.send(gsReset());
        p.send(reverbSetting(0x01, 127));
        p.send(dataSet(device, card, {0x00, 0x00, 0x05, 127}));
        p.send({0xB9, 91, 0});
        p.send(setup);
        p.note(10, note, 110, 0.05, 0.3);
        p.playUntil(1.5);
        const Stereo& s = p.audio;
        return Measure{rms(s.span(0.05, 0.3)),
                       decibels(rms(s.span(0.05, 0.3, -1)) / rms(s.span(0.05, 0.3, 1))),
                       centroid(s.span(0.05, 0.3)), rms(s.span(0.6, 1.2)),
                       sideCorrelation(s, 0.05, 0.3)};
    };
    struct Case {
        const char* name;
        int nrpn;
        int value;
    } const cases[] = {
        {"pitch +12", 0x18, 64 + 12},   {"level 20", 0x1A, 20},         {"pan left", 0x1C, 1},
        {"reverb send 127", 0x1D, 127}, {"chorus send 127", 0x1E, 127},
    };
    const Measure bellPlain = hit(cowbell, {});
    const Measure hatPlain = hit(closedHiHat, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes setup = parameter(10, false, c.nrpn, cowbell, c.value);
        const Measure edited = hit(cowbell, setup);
        const Measure other = hit(closedHiHat, setup);
        // The hi-hat sounds as before, sample for sample the same measures.
        EXPECT_NEAR(other.level, hatPlain.level, hatPlain.level * 0.01);
        EXPECT_NEAR(other.centroid, hatPlain.centroid, hatPlain.centroid * 0.01);
        switch (c.nrpn) {
        case 0x18:
            EXPECT_GT(edited.centroid, bellPlain.centroid * 1.5);
            break;
        case 0x1A:
            EXPECT_LT(decibels(edited.level / bellPlain.level), -12);
            break;
        case 0x1C:
            EXPECT_GT(edited.balance, bellPlain.balance + 15);
            break;
        case 0x1D:
            EXPECT_GT(decibels(edited.tail / bellPlain.tail), 10);
            break;
        case 0x1E:
            EXPECT_LT(edited.correlation, bellPlain.correlation - 0.1);
            break;
        }
    }
}

// Two drum parts that play the same edited note at once both sound it, each with its own pan: the
// note's own channel belongs to one part, never to whichever played last.
TEST(SynthEffects, two_drum_parts_play_the_same_edited_note_each_at_its_pan) {
    SKIP_WITHOUT_SOUNDFONT();
    constexpr int snare = 38;
    auto hit = [](bool both) {
        SynthPlayer p;
        p.send(gsReset());
        p.send(dataSet(device, gs, {0x40, 0x12, 0x15, 1})); // part 2 plays the drum set too
        p.send({0xB9, 91, 0});
        p.send({0xB1, 91, 0});
        p.send({0xB9, 10, 0});                          // part 10 hard left
        p.send({0xB1, 10, 127});                        // part 2 hard right
        p.send(parameter(10, false, 0x1A, snare, 100)); // the note's own level
        p.playUntil(0.05);
        p.send({0x99, snare, 110});
        if (both) p.send({0x91, snare, 110});
        p.playUntil(0.4);
        return p.audio;
    };
    const Stereo alone = hit(false);
    const Stereo both = hit(true);
    const double left = rms(alone.span(0.05, 0.4, -1));
    ASSERT_GT(decibels(left / rms(alone.span(0.05, 0.4, 1))), 40); // hard left: the left only
    EXPECT_NEAR(decibels(rms(both.span(0.05, 0.4, -1)) / left), 0, 1);
    EXPECT_NEAR(decibels(rms(both.span(0.05, 0.4, 1)) / left), 0, 1);
}

// A drum part with more edited notes than the channels beside its own plays each of them at the
// part's pan and with the note's own level.
TEST(SynthEffects, every_edited_note_of_a_drum_part_plays_at_the_parts_pan) {
    SKIP_WITHOUT_SOUNDFONT();
    constexpr int first = 35, count = 16;
    auto hits = [](bool edited) {
        SynthPlayer p;
        p.send(gsReset());
        p.send({0xB9, 91, 0});
        p.send({0xB9, 10, 127}); // hard right
        for (int n = first; edited && n < first + count; ++n)
            p.send(parameter(10, false, 0x1A, n, 60));
        for (int i = 0; i < count; ++i)
            p.note(10, first + i, 110, 0.05 + 0.4 * i, 0.25 + 0.4 * i);
        p.playUntil(0.05 + 0.4 * count);
        return p.audio;
    };
    const Stereo plain = hits(false), edited = hits(true);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(first + i);
        const double from = 0.05 + 0.4 * i, to = from + 0.3;
        const double right = rms(edited.span(from, to, 1));
        EXPECT_GT(decibels(right / rms(edited.span(from, to, -1))), 40);
        EXPECT_LT(decibels(right / rms(plain.span(from, to, 1))), -3);
    }
}

// With 26 voices held, the oldest note of a part beyond its reserve makes way; a part within its
// reserve keeps its notes.
TEST(SynthEffects, the_voice_reserve_keeps_a_parts_notes_when_the_voices_run_out) {
    SKIP_WITHOUT_SOUNDFONT();
    auto heldAfterCrowd = [](const Bytes& setup) {
        SynthPlayer p;
        p.send(gsReset());
        p.send(setup);
        p.send({0xC0, flute});
        p.send({0xC1, flute});
        p.send(reverbSetting(0x01, 0));
        p.playUntil(0.05);
        p.send({0x90, 45, 100}); // A2, 110 Hz, on part 1
        p.playUntil(0.1);
        for (int k = 0; k < 30; ++k) { // thirty notes from C4 on part 2
            p.send({0x91, static_cast<std::uint8_t>(60 + k), 100});
            p.playUntil(0.12 + 0.01 * k);
        }
        p.playUntil(1.2);
        return bandLevel(p.audio.span(0.6, 1.2), 100, 120);
    };
    std::vector<int> reserve(16, 0);
    reserve[1] = 4; // part 1
    std::initializer_list<int> head = {0x40, 0x01, 0x10};
    std::vector<int> payload(head);
    payload.insert(payload.end(), reserve.begin(), reserve.end());
    Bytes reserved = {0xF0, 0x41, 0x10, 0x42, 0x12};
    int sum = 0;
    for (int b : payload) {
        reserved.push_back(static_cast<std::uint8_t>(b));
        sum += b;
    }
    reserved.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    reserved.push_back(0xF7);

    const double kept = heldAfterCrowd(reserved);
    const double taken = heldAfterCrowd({});
    EXPECT_GT(decibels(kept / std::max(taken, 1e-9)), 30) << kept << " against " << taken;
}

// A voice count: thirty flute notes held on one part; the card's 26 voices keep the newest 26,
// a module with more voices keeps all.
TEST(SynthEffects, the_module_sounds_as_many_notes_as_it_has_voices) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Case {
        int voices;
        int sounding;
    } const cases[] = {{orvsynth::cardVoices, 26}, {40, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voices);
        orvsynth::Options options;
        options.voices = c.voices;
        std::string error;
        auto synth = orvsynth::Synth::open(options, &error);
        ASSERT_TRUE(synth) << error;
        Bytes setup = join({gsReset(), Bytes{0xC0, flute}, reverbSetting(0x01, 0)});
        synth->feed(setup.data(), setup.size());
        // Notes a whole tone apart from A1 (55 Hz) up: the lowest ones have no other note's
        // harmonics near them.
        for (int k = 0; k < 30; ++k) {
            const Bytes on = {0x90, static_cast<std::uint8_t>(33 + 2 * k), 100};
            synth->feed(on.data(), on.size());
        }
        Stereo s;
        s.left.resize(44100);
        s.right.resize(44100);
        synth->render(s.left.data(), s.right.data(), 44100);
        int silent = 0;
        for (int k = 0; k < 4; ++k) {
            const double f = 55.0 * std::pow(2.0, 2 * k / 12.0);
            const double level = bandLevel(s.span(0.5, 1.0), f * 0.97, f * 1.03);
            if (level < 1e-4) ++silent;
        }
        EXPECT_EQ(30 - silent, c.sounding);
    }
}
