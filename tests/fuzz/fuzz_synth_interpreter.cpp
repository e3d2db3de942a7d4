// Feeds arbitrary bytes to the sound module's interpreter, as a MIDI cable would, and renders a
// little after them: nothing it receives may crash it or make it read out of bounds.
#include <orvialsynth/synth.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The small GS SoundFont: the GM one's samples alone would pass the fuzzer's allocation limit.
    static std::unique_ptr<orvsynth::Synth> synth = [] {
        orvsynth::Options options;
        options.soundFonts = {"/usr/share/sounds/sf2/FluidR3_GS.sf2"};
        std::string error;
        auto s = orvsynth::Synth::open(options, &error);
        if (!s) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        return s;
    }();
    static const std::uint8_t reset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                         0x00, 0x7F, 0x00, 0x41, 0xF7};
    synth->feed(reset, sizeof reset);
    // In two pieces, so that messages run on from one call into the next.
    const std::size_t half = size / 2;
    synth->feed(data, half);
    float left[64], right[64];
    synth->render(left, right, 64);
    synth->feed(data + half, size - half);
    synth->render(left, right, 64);
    synth->takeAnswers();
    return 0;
}
