// orvtool render as a user runs it: a set-up heard as a WAV file, the same bytes every time, and
// written like every other file of ours.
#include "orvtool_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace orvialst;

namespace {

bool soundFontInstalled() {
    std::FILE* f = std::fopen("/usr/share/sounds/sf2/FluidR3_GM.sf2", "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

#define SKIP_WITHOUT_SOUNDFONT()                                                                   \
    if (!soundFontInstalled())                                                                     \
    GTEST_SKIP() << "FluidR3_GM.sf2 fehlt (Paket fluid-soundfont-gm): nichts zu hören"

struct Wav {
    bool pcm16StereoAt44k = false;
    std::size_t frames = 0;
    int peak = 0;
};

Wav readWav(const std::string& bytes) {
    Wav w;
    if (bytes.size() < 44) return w;
    auto word = [&](std::size_t at, int n) {
        unsigned v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    w.pcm16StereoAt44k = bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0 &&
                         word(20, 2) == 1 && word(22, 2) == 2 && word(24, 4) == 44100 &&
                         word(34, 2) == 16 && word(40, 4) == bytes.size() - 44 &&
                         word(4, 4) == bytes.size() - 8;
    w.frames = (bytes.size() - 44) / 4;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const int v = static_cast<std::int16_t>(word(i, 2));
        w.peak = std::max(w.peak, std::abs(v));
    }
    return w;
}

} // namespace

TEST_F(Orvtool, render_writes_the_same_wav_for_a_set_up_and_for_its_exported_bytes) {
    SKIP_WITHOUT_SOUNDFONT();
    const std::string orv = writeFixture();
    editorExport("setup.mid", bothMessages);
    const ToolRun first = run({"render", orv, path("a.wav")});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const ToolRun second = run({"render", orv, path("b.wav")});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const ToolRun exported = run({"render", path("setup.mid"), path("c.wav")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;

    const std::string a = fileText(path("a.wav"));
    const Wav w = readWav(a);
    EXPECT_TRUE(w.pcm16StereoAt44k);
    EXPECT_GT(w.frames, 44100u);      // the demonstration phrase plays for seconds
    EXPECT_LT(w.frames, 44100u * 40); // and the tail ends
    EXPECT_GT(w.peak, 300);           // something is heard
    EXPECT_EQ(a, fileText(path("b.wav")));
    // "Alles senden" of the list and its MIDI file export are the same bytes, so the same sound.
    EXPECT_EQ(a, fileText(path("c.wav")));
}

TEST_F(Orvtool, render_plays_an_empty_list_on_the_defaults_and_stops_at_the_seconds_asked) {
    SKIP_WITHOUT_SOUNDFONT();
    writeFile(path("leer.orv"), FileBytes{'K', 'X', 0, 0});
    const ToolRun r = run({"render", "--seconds", "1.5", path("leer.orv"), path("leer.wav")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Wav w = readWav(fileText(path("leer.wav")));
    EXPECT_TRUE(w.pcm16StereoAt44k);
    EXPECT_EQ(w.frames, 66150u);
    EXPECT_GT(w.peak, 300);
}

TEST_F(Orvtool, render_writes_a_pipe_only_with_the_format_named_and_keeps_an_existing_file) {
    SKIP_WITHOUT_SOUNDFONT();
    const std::string orv = writeFixture();
    const ToolRun piped =
        run({"render", "--format", "wav", "--seconds", "0.5", orv, "-"}, {}, "", true);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_TRUE(readWav(piped.out).pcm16StereoAt44k);
    EXPECT_EQ(readWav(piped.out).frames, 22050u);

    const ToolRun unnamed = run({"render", orv, path("klang.raw")});
    EXPECT_EQ(unnamed.exitCode, 2);
    EXPECT_NE(unnamed.err.find("--format wav"), std::string::npos) << unnamed.err;

    writeFile(path("alt.wav"), FileBytes{'a', 'l', 't'});
    const ToolRun kept = run({"render", "--seconds", "0.2", orv, path("alt.wav")});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(fileText(path("alt.wav")), "alt");
    const ToolRun forced = run({"render", "--force", "--seconds", "0.2", orv, path("alt.wav")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(readWav(fileText(path("alt.wav"))).frames, 8820u);
}

TEST_F(Orvtool, render_names_a_missing_or_broken_soundfont_and_writes_nothing) {
    const std::string orv = writeFixture();
    writeFile(path("kaputt.sf2"), FileBytes{'n', 'i', 'c', 'h', 't', 's'});
    struct Case {
        std::string font;
        const char* told;
    } const cases[] = {
        {path("fehlt.sf2"), "fehlt"},
        {path("kaputt.sf2"), "kann nicht gelesen werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        const ToolRun r = run({"render", "--soundfont", c.font, orv, path("aus.wav")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("Die SoundFont-Datei \"" + c.font + "\""), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path("aus.wav")));
    }
}
