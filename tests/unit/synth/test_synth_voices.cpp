// The module's voices: what rings out after the notes have ended is bounded by the voices the
// module has, as on the card, not by a pool far larger than anything it can play.
#include "synth_fixture.h"

using namespace orvtest;

namespace {

// The level of the tails 0.2 s after a run of 96 staccato notes of a pad with a long release,
// on a module with the given voices.
double tailLevel(int voices) {
    orvsynth::Options options;
    options.voices = voices;
    std::string error;
    std::unique_ptr<orvsynth::Synth> synth = orvsynth::Synth::open(options, &error);
    EXPECT_TRUE(synth) << error;
    if (!synth) return 0;
    Stereo audio;
    auto play = [&](double seconds) {
        const std::size_t n = static_cast<std::size_t>(seconds * audioRate) - audio.frames();
        std::vector<float> l(n), r(n);
        synth->render(l.data(), r.data(), n);
        audio.left.insert(audio.left.end(), l.begin(), l.end());
        audio.right.insert(audio.right.end(), r.begin(), r.end());
    };
    const Bytes start = join({gsReset(), {0xC0, 88}});
    synth->feed(start.data(), start.size());
    play(0.1);
    for (int i = 0; i < 96; ++i) {
        const auto key = static_cast<std::uint8_t>(24 + i);
        const Bytes note = {0x90, key, 100};
        synth->feed(note.data(), note.size());
        play(0.1 + 0.005 * i + 0.003);
        const Bytes off = {0x80, key, 0};
        synth->feed(off.data(), off.size());
        play(0.1 + 0.005 * (i + 1));
    }
    play(1.0);
    return rms(audio.span(0.8, 1.0));
}

TEST(SynthVoices, the_tails_of_ended_notes_are_bounded_by_the_voices_of_the_module) {
    SKIP_WITHOUT_SOUNDFONT();
    const double few = tailLevel(4);
    const double card = tailLevel(orvsynth::cardVoices);
    EXPECT_GT(few, 0.0);
    // Four voices keep about a sixth of the tails the card's 26 keep.
    EXPECT_LT(decibels(few / card), -4.0) << decibels(few) << " dB against " << decibels(card);
}

} // namespace
