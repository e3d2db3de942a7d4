// orvtool render as a user runs it: a set-up heard as a WAV file, the same bytes every time, and
// written like every other file of ours.
#include "decoded_messages.h"
#include "orvtool_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace orvgs;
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
    std::vector<std::int16_t> samples; // left and right, frame by frame

    // The largest sample from `from` to `to` seconds.
    int peakIn(double from, double to) const {
        int p = 0;
        const std::size_t end = std::min(samples.size(), 2 * static_cast<std::size_t>(to * 44100));
        for (std::size_t i = 2 * static_cast<std::size_t>(from * 44100); i < end; ++i)
            p = std::max(p, std::abs(int(samples[i])));
        return p;
    }
    // Seconds to the first sample louder than -30 dBFS, or -1.
    double onset() const {
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (std::abs(int(samples[i])) > 1036) return (i / 2) / 44100.0;
        return -1;
    }
    std::size_t clipped() const {
        std::size_t n = 0;
        for (std::int16_t v : samples)
            n += v == 32767 || v <= -32767;
        return n;
    }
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
        w.samples.push_back(static_cast<std::int16_t>(v));
        w.peak = std::max(w.peak, std::abs(v));
    }
    return w;
}

using B = std::vector<std::uint8_t>;

// A MIDI file of the given format and tracks with another division than the helper's 192.
B withDivision(B file, int division) {
    file[12] = static_cast<std::uint8_t>(division >> 8);
    file[13] = static_cast<std::uint8_t>(division);
    return file;
}

// A variable-length number as a MIDI file's delta times take it.
B delta(std::uint32_t n) {
    B out{static_cast<std::uint8_t>(n & 0x7F)};
    while (n >>= 7)
        out.insert(out.begin(), static_cast<std::uint8_t>(0x80 | (n & 0x7F)));
    return out;
}

B operator+(B a, const B& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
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

TEST_F(Orvtool, render_plays_a_phrase_at_its_tempo_through_every_tempo_change) {
    SKIP_WITHOUT_SOUNDFONT();
    writeFile(path("leer.orv"), FileBytes{'K', 'X', 0, 0});
    const B note = {0x90, 0x3C, 0x64, 0x30, 0x80, 0x3C, 0x00};
    const B secondAQuarter = {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40};
    struct Case {
        const char* what;
        B file;
        double onset; // seconds
    } const cases[] = {
        {"a tempo change halfway",
         midiFile(1, {B{0x00} + secondAQuarter + delta(192) + B{0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90},
                      delta(384) + note}),
         1.25},
        {"a text holding the bytes of a tempo before the tempo",
         midiFile(0, {B{0x00, 0xFF, 0x01, 0x06, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01, 0x00} +
                      secondAQuarter + delta(192) + note}),
         1.0},
        {"a delta time of FF 51, then 03 40 under running status",
         midiFile(0, {B{0x00, 0xB0, 0x07, 0x64, 0xFF, 0x51, 0x03, 0x40, 0x00} + note}),
         (0x7F * 128 + 0x51) * 0.5 / 192},
        {"SMPTE, 25 frames of 40 ticks", withDivision(midiFile(0, {delta(1000) + note}), 0xE728),
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("phrase.mid"), c.file);
        const ToolRun r = run({"render", "--force", "--play", path("phrase.mid"), "--seconds",
                               std::to_string(c.onset + 0.5), path("leer.orv"), path("p.wav")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NEAR(readWav(fileText(path("p.wav"))).onset(), c.onset, 0.02); // the attack
    }
}

TEST_F(Orvtool, render_refuses_what_cannot_be_timed_and_tells_a_header_that_lies) {
    writeFile(path("leer.orv"), FileBytes{'K', 'X', 0, 0});
    const B note = {0x00, 0x90, 0x3C, 0x64, 0x30, 0x80, 0x3C, 0x00};
    struct Case {
        const char* what;
        B file;
        const char* told;
    } const cases[] = {
        {"division 0", withDivision(midiFile(0, {note}), 0), "keine gültige Zeitteilung"},
        {"SMPTE with 0 ticks a frame", withDivision(midiFile(0, {note}), 0xE700),
         "keine gültige Zeitteilung"},
        {"independent patterns", midiFile(2, {note, note}), "Format 2"},
        {"no MIDI file at all", B{'K', 'X', 0, 0}, "keine MIDI-Datei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("phrase.mid"), c.file);
        const ToolRun r =
            run({"render", "--play", path("phrase.mid"), path("leer.orv"), path("p.wav")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(path("phrase.mid") + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path("p.wav")));
    }

    SKIP_WITHOUT_SOUNDFONT();
    B lying = midiFile(0, {note});
    lying[10] = lying[11] = 0xFF;
    writeFile(path("phrase.mid"), lying);
    const ToolRun r =
        run({"render", "--play", path("phrase.mid"), path("leer.orv"), path("p.wav")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("nennt 65535 Spuren, die Datei enthält 1"), std::string::npos) << r.err;
}

TEST_F(Orvtool, render_writes_a_song_past_ten_minutes_whole_and_exactly_the_seconds_asked) {
    SKIP_WITHOUT_SOUNDFONT();
    writeFile(path("leer.orv"), FileBytes{'K', 'X', 0, 0});
    // Silence, then from 595 s a loud note every half second for 50 s: at the default tempo a
    // quarter is 192 ticks and half a second.
    B track = delta(595 * 2 * 192);
    for (int i = 0; i < 100; ++i) {
        const auto key = static_cast<std::uint8_t>(48 + i % 24);
        track = track + B{0x90, key, 0x7F} + delta(96) + B{0x80, key, 0x00} + delta(96);
    }
    writeFile(path("song.mid"), midiFile(0, {track}));
    const ToolRun whole =
        run({"render", "--play", path("song.mid"), path("leer.orv"), path("song.wav")});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const Wav w = readWav(fileText(path("song.wav")));
    EXPECT_TRUE(w.pcm16StereoAt44k);
    EXPECT_GT(w.frames, 645u * 44100);   // the last note
    EXPECT_LT(w.frames, 666u * 44100);   // and its tail, no more
    EXPECT_GT(w.peakIn(640, 645), 1000); // the notes go on after ten minutes
    EXPECT_EQ(w.clipped(), 0u);
    // No moment gathers the notes of another: the end is no louder than the start.
    EXPECT_LT(w.peakIn(600, 601), 2 * w.peakIn(596, 597));
    EXPECT_LT(w.peakIn(double(w.frames) / 44100 - 1, 700), w.peakIn(596, 597));

    const ToolRun asked = run({"render", "--seconds", "700.5", "--play", path("song.mid"),
                               path("leer.orv"), path("long.wav")});
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    EXPECT_EQ(std::filesystem::file_size(path("long.wav")), 44u + 4u * 30892050u);

    const ToolRun tooMany = run({"render", "--seconds", "21601", "--play", path("song.mid"),
                                 path("leer.orv"), path("x.wav")});
    EXPECT_EQ(tooMany.exitCode, 2);
    EXPECT_NE(tooMany.err.find("6 Stunden"), std::string::npos) << tooMany.err;
}

TEST_F(Orvtool, render_reads_a_set_up_from_standard_input_once_whatever_it_holds) {
    SKIP_WITHOUT_SOUNDFONT();
    const std::string orv = writeFixture();
    editorExport("setup.syx", sysexOnly);
    struct Case {
        std::string file;
        std::vector<std::string> options;
    } const cases[] = {
        {path("setup.syx"), {"--seconds", "3"}},
        {orv, {"--format", "wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> fromFile = {"render", "--force"};
        fromFile.insert(fromFile.end(), c.options.begin(), c.options.end());
        std::vector<std::string> fromPipe = fromFile;
        fromFile.insert(fromFile.end(), {c.file, path("datei.wav")});
        fromPipe.insert(fromPipe.end(), {"-", path("pipe.wav")});
        const ToolRun named = run(fromFile);
        ASSERT_EQ(named.exitCode, 0) << named.err;
        const ToolRun piped = run(fromPipe, {}, "", false, "cat " + quoted(c.file));
        ASSERT_EQ(piped.exitCode, 0) << piped.err;
        EXPECT_EQ(fileText(path("pipe.wav")), fileText(path("datei.wav")));
    }
    // Without the set-up, the sound is another.
    writeFile(path("leer.syx"), FileBytes{});
    ASSERT_EQ(run({"render", "--seconds", "3", path("setup.syx"), path("a.wav")}).exitCode, 0);
    ASSERT_EQ(run({"render", "--seconds", "3", path("leer.syx"), path("b.wav")}).exitCode, 0);
    EXPECT_NE(fileText(path("a.wav")), fileText(path("b.wav")));
}

TEST_F(Orvtool, render_names_the_file_and_the_reason_when_writing_fails) {
    SKIP_WITHOUT_SOUNDFONT();
    const std::string orv = writeFixture();
    struct Case {
        std::string out;
        std::string outputTo;
        std::string told;
    } const cases[] = {
        {path("fehlt/klang.wav"), "", path("fehlt/klang.wav") + ": " + std::strerror(ENOENT)},
        {"-", "/dev/full", std::string("Standardausgabe (-): ") + std::strerror(ENOSPC)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const ToolRun r =
            run({"render", "--format", "wav", "--seconds", "0.5", orv, c.out}, {}, c.outputTo);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        EXPECT_EQ(lines(r.err).size(), 2u) << r.err; // the editor's box and the reason, once
    }
}

TEST_F(Orvtool, render_levels_the_demonstration_phrase_without_clipping) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Case {
        const char* what;
        std::string file;
    } const cases[] = {
        {"one entry of every kind", writeFixture()},
        {"the sample song set-up", ORVIAL_SOURCE_DIR "/examples/setups/lied.orv"},
        {"the sample drum set-up", ORVIAL_SOURCE_DIR "/examples/setups/schlagzeug.orv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = run({"render", "--force", c.file, path("demo.wav")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Wav w = readWav(fileText(path("demo.wav")));
        EXPECT_GT(w.peak, 32767 / 4); // above -12 dBFS
        EXPECT_LE(w.peak, 29205);     // -1 dBFS
        EXPECT_EQ(w.clipped(), 0u);
    }
}
