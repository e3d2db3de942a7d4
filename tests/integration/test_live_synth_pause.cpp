// The sound module and orvklang on a JACK server that does not answer: bounded, then no JACK.
#include "bounded_open.h"
#include <orvialsynth/live.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

bool soundFontInstalled() {
    return std::filesystem::exists("/usr/share/sounds/sf2/FluidR3_GM.sf2");
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The server of this run (with_jackd.sh) stopped with SIGSTOP, and always resumed: a client
// inside jack_client_open must be let finish, never killed.
class ServerPause : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* pid = std::getenv("ORVTEST_JACKD_PID");
        ASSERT_NE(pid, nullptr) << "run through with_jackd.sh";
        server = std::getenv("JACK_DEFAULT_SERVER");
        jackd = static_cast<pid_t>(std::atol(pid));
        ASSERT_EQ(::kill(jackd, SIGSTOP), 0);
    }
    void TearDown() override {
        resume();
        // Nothing of ours may be left inside libjack when the test program ends.
        EXPECT_TRUE(win::jack::waitForOpens(20s));
    }
    void resume() {
        if (jackd > 0) ::kill(jackd, SIGCONT);
    }

    pid_t jackd = -1;
    std::string server;
};

orvsynth::LiveOptions optionsFor(orvsynth::Audio audio) {
    orvsynth::LiveOptions options;
    options.clientName = "live_synth_pause";
    options.audio = audio;
    return options;
}

TEST_F(ServerPause, ServerPause_the_modules_open_gives_up_on_a_silent_server_and_names_it) {
    const std::string named = "Der JACK-Server \"" + server + "\" antwortet nicht";

    // audio=jack: a failure with the server's name, after the bound and not much later.
    auto before = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_EQ(orvsynth::Live::open(optionsFor(orvsynth::Audio::Jack), &error), nullptr);
    auto took = std::chrono::steady_clock::now() - before;
    EXPECT_GE(took, win::jack::answerBound - 100ms);
    EXPECT_LT(took, win::jack::answerBound + 3s);
    EXPECT_NE(error.find(named), std::string::npos) << error;

    // While that open is still out, the next one does not wait again.
    before = std::chrono::steady_clock::now();
    error.clear();
    EXPECT_EQ(orvsynth::Live::open(optionsFor(orvsynth::Audio::Jack), &error), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_NE(error.find(named), std::string::npos) << error;

    // auto: JACK counts as not there and the other outputs are tried, whatever this machine has.
    before = std::chrono::steady_clock::now();
    error.clear();
    std::unique_ptr<orvsynth::Live> live =
        orvsynth::Live::open(optionsFor(orvsynth::Audio::Auto), &error);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    if (live)
        EXPECT_NE(live->audio(), orvsynth::Audio::Jack);
    else
        EXPECT_EQ(error.find("JACK-Server \""), std::string::npos) << error;
    live.reset();

    // Resumed, the server is used again.
    resume();
    ASSERT_TRUE(win::jack::waitForOpens(20s));
    if (!soundFontInstalled()) GTEST_SKIP() << "FluidR3_GM.sf2 fehlt (Paket fluid-soundfont-gm)";
    error.clear();
    live = orvsynth::Live::open(optionsFor(orvsynth::Audio::Jack), &error);
    ASSERT_NE(live, nullptr) << error;
    EXPECT_EQ(live->audio(), orvsynth::Audio::Jack);
}

TEST_F(ServerPause, ServerPause_orvklang_gives_up_on_a_silent_server_and_ends_with_its_name) {
    const std::filesystem::path err = std::filesystem::temp_directory_path() /
                                      ("orvklang-pause-" + std::to_string(::getpid()) + ".err");
    const auto before = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::execl(ORVKLANG_PATH, "orvklang", "--audio", "jack", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // It tells, then waits for its open to come back before it ends: resumed once it has told.
    std::string told;
    while (std::chrono::steady_clock::now() - before < 10s &&
           (told = fileText(err)).find("antwortet nicht") == std::string::npos)
        std::this_thread::sleep_for(20ms);
    const auto took = std::chrono::steady_clock::now() - before;
    resume();
    // Resumed, it ends on its own; else it plays on the server and is stopped as Ctrl+C would.
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 150 && (ended = ::waitpid(pid, &status, WNOHANG)) == 0; ++i)
        std::this_thread::sleep_for(100ms);
    if (ended == 0) {
        ::kill(pid, SIGINT);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "orvklang did not end after it was refused the server";
    }
    told = fileText(err);
    std::filesystem::remove(err);
    EXPECT_LT(took, win::jack::answerBound + 3s) << told;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << told;
    EXPECT_NE(told.find("Der JACK-Server \"" + server + "\" antwortet nicht: der Klangerzeuger"),
              std::string::npos)
        << told;
}

// Ctrl+C ends orvklang also when its server stops answering while it plays: the close that the
// server would have to answer is given up on after the bound.
TEST_F(ServerPause, ServerPause_orvklang_ends_on_ctrl_c_while_its_server_is_stopped) {
    if (!soundFontInstalled()) GTEST_SKIP() << "FluidR3_GM.sf2 fehlt (Paket fluid-soundfont-gm)";
    resume();
    const std::filesystem::path err = std::filesystem::temp_directory_path() /
                                      ("orvklang-stop-" + std::to_string(::getpid()) + ".err");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::execl(ORVKLANG_PATH, "orvklang", "--audio", "jack", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    bool playing = false;
    for (int i = 0; i < 150 && !playing; ++i) {
        playing = fileText(err).find("orvklang spielt") != std::string::npos;
        if (!playing) std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(::kill(jackd, SIGSTOP), 0);
    ::kill(pid, SIGINT);
    const auto before = std::chrono::steady_clock::now();
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - before < 10s)
        std::this_thread::sleep_for(20ms);
    const auto took = std::chrono::steady_clock::now() - before;
    resume(); // before anything can fail: a client of it may still be waiting
    if (ended == 0) ::waitpid(pid, &status, 0);
    const std::string told = fileText(err);
    std::filesystem::remove(err);
    EXPECT_TRUE(playing) << told;
    EXPECT_NE(ended, 0) << "orvklang did not end on Ctrl+C: " << told;
    EXPECT_LT(took, win::jack::answerBound + 2s) << told;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << told;
    EXPECT_NE(told.find("antwortet nicht; orvklang endet"), std::string::npos) << told;
}

} // namespace
