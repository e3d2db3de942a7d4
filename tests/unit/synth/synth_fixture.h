// The sound module opened for a test, with messages fed in at given times and the audio kept.
#pragma once

#include "audio_measure.h"
#include "gs_data_set.h"

#include <orvialsynth/synth.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace orvtest {

inline bool soundFontInstalled() {
    std::FILE* f = std::fopen(orvsynth::defaultSoundFonts().front().c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

#define SKIP_WITHOUT_SOUNDFONT()                                                                   \
    if (!orvtest::soundFontInstalled())                                                            \
    GTEST_SKIP() << "FluidR3_GM.sf2 fehlt (Paket fluid-soundfont-gm): kein Klang zu messen"

using Bytes = std::vector<std::uint8_t>;

inline constexpr int gs = 0x42;
inline constexpr int card = 0x56;
inline constexpr int device = 0x10;

inline Bytes gsReset() {
    return dataSet(device, gs, {0x40, 0x00, 0x7F, 0x00});
}

// RPN or NRPN `msb`/`lsb` set to `value` on channel 1..16.
inline Bytes parameter(int channel, bool registered, int msb, int lsb, int value) {
    const auto b = static_cast<std::uint8_t>(0xB0 + channel - 1);
    const std::uint8_t selectMsb = registered ? 101 : 99, selectLsb = registered ? 100 : 98;
    return {b, selectMsb, static_cast<std::uint8_t>(msb),
            b, selectLsb, static_cast<std::uint8_t>(lsb),
            b, 6,         static_cast<std::uint8_t>(value)};
}

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class SynthPlayer {
  public:
    SynthPlayer() {
        std::string error;
        synth_ = orvsynth::Synth::open(orvsynth::Options{}, &error);
        EXPECT_TRUE(synth_) << error;
    }

    orvsynth::Synth& synth() { return *synth_; }
    bool ready() const { return synth_ != nullptr; }

    void send(const Bytes& bytes) { synth_->feed(bytes.data(), bytes.size()); }
    void send(std::initializer_list<std::uint8_t> bytes) { send(Bytes(bytes)); }

    // Renders up to `seconds` of audio from where the last call ended.
    void playUntil(double seconds) {
        const std::size_t until = static_cast<std::size_t>(seconds * audioRate);
        if (until <= audio.frames()) return;
        const std::size_t n = until - audio.frames();
        std::vector<float> l(n), r(n);
        synth_->render(l.data(), r.data(), n);
        audio.left.insert(audio.left.end(), l.begin(), l.end());
        audio.right.insert(audio.right.end(), r.begin(), r.end());
    }

    // A note on channel 1..16 from `from` to `to` seconds, the audio rendered up to `to`.
    void note(int channel, int key, int velocity, double from, double to) {
        playUntil(from);
        send({static_cast<std::uint8_t>(0x90 + channel - 1), static_cast<std::uint8_t>(key),
              static_cast<std::uint8_t>(velocity)});
        playUntil(to);
        send({static_cast<std::uint8_t>(0x80 + channel - 1), static_cast<std::uint8_t>(key), 0});
    }

    Stereo audio;

  private:
    std::unique_ptr<orvsynth::Synth> synth_;
};

} // namespace orvtest
