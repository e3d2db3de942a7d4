// orvtool render of real songs beside fluidsynth's own command line on the same SoundFont: as
// long, never clipped, and the same notes heard second by second. The songs come from Debian's
// game music packages (openttd-openmsx, planetblupi-music-midi), which the test packages install.
#include "audio_measure.h"
#include "orvtool_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace orvgs;
using namespace orvialst;

namespace {

constexpr const char* soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

bool exists(const std::string& p) {
    return std::filesystem::exists(p);
}

orvtest::Stereo readStereo(const std::string& bytes) {
    orvtest::Stereo s;
    for (std::size_t i = 44; i + 3 < bytes.size(); i += 4) {
        auto sample = [&](std::size_t at) {
            return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                             static_cast<unsigned char>(bytes[at + 1]) << 8);
        };
        s.left.push_back(sample(i) / 32768.0f);
        s.right.push_back(sample(i + 2) / 32768.0f);
    }
    return s;
}

std::size_t clipped(const orvtest::Stereo& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.frames(); ++i)
        n += std::fabs(s.left[i]) >= 32767 / 32768.0f || std::fabs(s.right[i]) >= 32767 / 32768.0f;
    return n;
}

// Where the sound ends: the last frame above -60 dBFS. fluidsynth's command line goes on in
// silence for a while after a song's last sound; what is heard is what is compared.
double soundEnds(const orvtest::Stereo& s) {
    for (std::size_t i = s.frames(); i-- > 0;)
        if (std::fabs(s.left[i]) > 0.001f || std::fabs(s.right[i]) > 0.001f)
            return i / orvtest::audioRate;
    return 0;
}

// The mean magnitude spectrum of x over windows of `window` frames, each overlapping the next by
// half. One spectrum of a whole second resolves 1.3 Hz, where two notes' common partials add or
// cancel by the phase between them: a player that starts its notes on a grid of its blocks (as
// fluidsynth's command line does, 64 frames) and one that starts them at their frame sound the
// same notes with other such dips. At 10.8 Hz the notes and their tone stay apart and the
// phases average out.
std::vector<double> meanSpectrum(const std::vector<float>& x, std::size_t window) {
    std::vector<double> sum;
    std::size_t n = 0, count = 0;
    for (std::size_t at = 0; at + window <= x.size(); at += window / 2, ++count) {
        const std::vector<float> part(x.begin() + at, x.begin() + at + window);
        const std::vector<double> m = orvtest::spectrum(part, &n);
        sum.resize(m.size());
        for (std::size_t i = 0; i < m.size(); ++i)
            sum[i] += m[i];
    }
    for (double& v : sum)
        v /= std::max<std::size_t>(count, 1);
    return sum;
}

// The correlation of two mean magnitude spectra up to 8 kHz.
double spectralCorrelation(const std::vector<float>& a, const std::vector<float>& b) {
    constexpr std::size_t window = 4096;
    const std::vector<double> x = meanSpectrum(a, window), y = meanSpectrum(b, window);
    const std::size_t bins =
        std::min(std::min(x.size(), y.size()), static_cast<std::size_t>(8000.0 * window / 44100));
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < bins; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= bins;
    my /= bins;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < bins; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// The median over the seconds in which both are heard (above -50 dBFS).
double medianCorrelation(const orvtest::Stereo& a, const orvtest::Stereo& b) {
    std::vector<double> r;
    const double seconds = std::min(a.frames(), b.frames()) / orvtest::audioRate;
    for (double t = 0; t + 1 <= seconds; t += 1) {
        const std::vector<float> x = a.span(t, t + 1), y = b.span(t, t + 1);
        if (orvtest::rms(x) < 0.00316 || orvtest::rms(y) < 0.00316) continue;
        r.push_back(spectralCorrelation(x, y));
    }
    if (r.empty()) return 0;
    std::nth_element(r.begin(), r.begin() + r.size() / 2, r.end());
    return r[r.size() / 2];
}

} // namespace

TEST_F(Orvtool, render_plays_real_songs_as_long_and_alike_as_fluidsynth_does) {
    const char* const songs[] = {
        // 143 s with 65 tempo changes
        "/usr/share/games/openttd/baseset/openmsx/midnight_snow_run.mid",
        // just over ten minutes, four parts panned apart
        "/usr/share/planetblupi/music/music004.mid",
    };
    if (!exists(soundFont)) GTEST_SKIP() << "FluidR3_GM.sf2 fehlt (Paket fluid-soundfont-gm)";
    if (std::system("command -v fluidsynth >/dev/null") != 0)
        GTEST_SKIP() << "fluidsynth fehlt (Paket fluidsynth): nichts zu vergleichen";
    writeFile(path("leer.orv"), FileBytes{'K', 'X', 0, 0});
    int played = 0;
    for (const char* song : songs) {
        SCOPED_TRACE(song);
        if (!exists(song)) {
            std::printf("übersprungen: %s fehlt (Pakete openttd-openmsx, planetblupi-music-midi)\n",
                        song);
            continue;
        }
        ++played;
        const ToolRun ours = run({"render", "--force", "--soundfont", soundFont, "--play", song,
                                  path("leer.orv"), path("orv.wav")});
        ASSERT_EQ(ours.exitCode, 0) << ours.err;
        const std::string theirs = "fluidsynth -ni -q -r 44100 -o synth.cpu-cores=1 -F " +
                                   quoted(path("fl.wav")) + " " + quoted(soundFont) + " " +
                                   quoted(song) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(theirs.c_str()), 0);
        const orvtest::Stereo a = readStereo(fileText(path("orv.wav")));
        const orvtest::Stereo b = readStereo(fileText(path("fl.wav")));
        ASSERT_GT(b.frames(), 0u);
        EXPECT_NEAR(soundEnds(a) / soundEnds(b), 1.0, 0.01);
        EXPECT_EQ(clipped(a), 0u);
        EXPECT_GE(medianCorrelation(a, b), 0.98);
    }
    if (played == 0) GTEST_SKIP() << "keines der Lieder ist installiert";
}
