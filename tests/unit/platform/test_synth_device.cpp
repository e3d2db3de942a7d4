// The software sound module's device: listed without loading libfluidsynth, and when it cannot
// play, the open fails and says why.
#include "core/config.h"
#include "mapped_library.h"

#include <win/mmsystem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace win;

namespace {

std::optional<UINT> moduleId() {
    const UINT n = midiOutGetNumDevs();
    for (UINT id = 0; id < n; ++id) {
        MIDIOUTCAPS caps;
        if (midiOutGetDevCaps(id, &caps, sizeof caps) == 0 &&
            std::string(caps.szPname) == "Orvial GS-Synthesizer")
            return id;
    }
    return std::nullopt;
}

// A win.ini of the test's own and a JACK server name that no server has, so JACK is not there.
class SynthDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "orvial");
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        const std::string server = "orvnoserver-" + std::to_string(::getpid());
        ::setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("JACK_DEFAULT_SERVER");
        std::filesystem::remove_all(dir_);
        detail::reloadConfig();
    }
    const std::filesystem::path& folder() const { return dir_; }
    void configure(const std::string& ini) {
        std::ofstream(dir_ / "orvial" / "win.ini") << ini;
        detail::reloadConfig();
    }

  private:
    const std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("orvsynthdev-" + std::to_string(::getpid()));
};

TEST_F(SynthDevice, a_module_that_cannot_play_fails_at_open_and_says_why) {
    // A pipe nobody writes to would keep a reader waiting for ever.
    const std::filesystem::path pipe = folder() / "klang.sf2";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string ini;
        const char* says; // a part of the text
    } const cases[] = {
        {"JACK asked for without a server", "[synth]\naudio=jack\n", "kein JACK-Server"},
        {"an output the module does not know", "[synth]\naudio=oss\n", "audio=oss"},
        {"a missing SoundFont", "[synth]\nsoundfont=/nirgends/klang.sf2\n", "/nirgends/klang.sf2"},
        {"a named pipe as SoundFont", "[synth]\nsoundfont=" + pipe.string() + "\n",
         "keine gewöhnliche Datei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.ini);
        const std::optional<UINT> id = moduleId();
        ASSERT_TRUE(id.has_value()) << "the module is not among the devices";
        HMIDIOUT out = 0;
        const MMRESULT r = midiOutOpen(&out, *id, 0, 0, CALLBACK_NULL);
        EXPECT_EQ(r, MIDIERR_NOAUDIO);
        EXPECT_EQ(out, 0u);
        char text[512] = {};
        ASSERT_EQ(midiOutGetErrorText(r, text, sizeof text), 0u);
        EXPECT_NE(std::string(text).find(c.says), std::string::npos) << text;
    }
}

TEST_F(SynthDevice, counting_the_devices_loads_no_libfluidsynth_and_opening_the_module_does) {
    if (orvtest::libraryMapped("libfluidsynth.so"))
        GTEST_SKIP() << "an earlier test in this process has opened the module";
    // A SoundFont that is not there ends the open in the engine, once fluidsynth is bound, with
    // no audio output tried: the same answer on every machine.
    configure("[synth]\nsoundfont=/nirgends/klang.sf2\n");

    // As a program starts: every output counted and named.
    const std::optional<UINT> id = moduleId();
    ASSERT_TRUE(id.has_value()) << "the module is not among the devices";
    EXPECT_FALSE(orvtest::libraryMapped("libfluidsynth.so")) << "listing loaded the library";

    HMIDIOUT out = 0;
    const MMRESULT r = midiOutOpen(&out, *id, 0, 0, CALLBACK_NULL);
    EXPECT_EQ(r, MIDIERR_NOAUDIO);
    char text[512] = {};
    ASSERT_EQ(midiOutGetErrorText(r, text, sizeof text), 0u);
    // The SoundFont's failure, not the library's: the open got as far as fluidsynth.
    EXPECT_NE(std::string(text).find("/nirgends/klang.sf2"), std::string::npos) << text;
    EXPECT_TRUE(orvtest::libraryMapped("libfluidsynth.so")) << "the open did not bind the library";
}

} // namespace
