// orvklang as a user runs it on a JACK server: notes sent with orvtool are heard at their pitch,
// a data request on its MIDI input is answered on its MIDI output, and Ctrl+C ends it cleanly.
#include "audio_capture.h"
#include "jack_capture.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// orvklang started as a process of its own, stopped with SIGINT as Ctrl+C would.
class Orvklang {
  public:
    Orvklang() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl(ORVKLANG_PATH, "orvklang", "--audio", "jack", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Orvklang() {
        if (pid_ > 0) stop();
    }
    // Its exit status; -1 when it did not end within ten seconds of the signal.
    int stop() {
        ::kill(pid_, SIGINT);
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(100ms);
        }
        return -1; // left running for the server's stop to end; never killed inside JACK
    }

  private:
    pid_t pid_ = -1;
};

// Its audio ports are there from the start, but play (and take wires) once the SoundFont is in;
// its MIDI ports come after that, on a client of their own.
bool waitForPorts(orvtest::AudioCapture& listener) {
    bool wired = false; // wired once: a second wiring of the same ports is refused
    for (int i = 0; i < 100; ++i) {
        wired = wired || listener.connectFrom("orvklang-audio:left", "orvklang-audio:right");
        if (wired && listener.hasPort("orvklang:midi_in") && listener.hasPort("orvklang:midi_out"))
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

int orvtoolSend(const std::string& hex) {
    const std::string command =
        std::string(ORVTOOL_PATH) + " send --device orvklang:midi_in --hex '" + hex + "'";
    return std::system(command.c_str());
}

TEST(LiveOrvklang, notes_sent_with_orvtool_are_heard_and_ctrl_c_ends_it_cleanly) {
    ASSERT_NE(std::getenv("JACK_DEFAULT_SERVER"), nullptr) << "run through with_jackd.sh";
    orvtest::AudioCapture listener;
    ASSERT_TRUE(listener.running());
    Orvklang klang;
    ASSERT_TRUE(waitForPorts(listener));

    struct Case {
        const char* hex;
        double hertz;
    } const cases[] = {{"C0 49 90 45 64", 440.0}, {"C0 49 90 39 64", 220.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        ASSERT_EQ(orvtoolSend(c.hex), 0);
        std::this_thread::sleep_for(200ms);
        listener.clear();
        const std::vector<float> heard = listener.record(0.5);
        EXPECT_GT(orvtest::rms(heard), 0.005);
        EXPECT_NEAR(orvtest::pitchOf(heard, listener.sampleRate()), c.hertz, c.hertz * 0.01);
        ASSERT_EQ(orvtoolSend("B0 7B 00"), 0); // all notes off
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_EQ(klang.stop(), 0);
    EXPECT_TRUE(listener.audioOutputs("orvklang").empty()) << "its clients are closed";
}

TEST(LiveOrvklang, a_data_request_on_its_midi_input_is_answered_on_its_midi_output) {
    orvtest::AudioCapture listener;
    ASSERT_TRUE(listener.running());
    Orvklang klang;
    ASSERT_TRUE(waitForPorts(listener));
    orvtest::JackSource source;
    orvtest::JackCapture answers;
    ASSERT_TRUE(source.running() && answers.running());
    ASSERT_TRUE(answers.connectFrom("orvklang:midi_out"));
    ASSERT_EQ(std::system(("jack_connect " + source.portName() + " orvklang:midi_in").c_str()), 0);

    // The card's reverb level, one byte: answered with a data set of that address.
    source.send({0xF0, 0x41, 0x10, 0x56, 0x11, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x7E, 0xF7});
    ASSERT_TRUE(source.waitUntilSent(2s));
    ASSERT_TRUE(answers.waitForBytes(11, 3s));
    const std::vector<std::uint8_t> got = answers.bytes();
    ASSERT_EQ(got.size(), 11u);
    const std::vector<std::uint8_t> head = {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x01};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), got.begin()));
    int sum = 0;
    for (std::size_t i = 5; i + 1 < got.size(); ++i)
        sum += got[i];
    EXPECT_EQ(sum % 128, 0) << "checksum";
    EXPECT_EQ(got.back(), 0xF7);
    EXPECT_EQ(klang.stop(), 0);
}

// Reading a set-up back between our programs: what orvtool sends to orvklang, orvtool fetch
// asks for again and writes as a settings file, which exports the same data set.
TEST(LiveOrvklang, a_setting_sent_to_it_is_fetched_back_by_orvtool) {
    orvtest::AudioCapture listener;
    ASSERT_TRUE(listener.running());
    Orvklang klang;
    ASSERT_TRUE(waitForPorts(listener));
    // The card's reverb: type Raum 2 (01), level 55H, the checksum of 00 00 00 01 and 00 00 01 55.
    ASSERT_EQ(orvtoolSend("F0 41 10 56 12 00 00 00 01 7F F7 F0 41 10 56 12 00 00 01 55 2A F7"), 0);
    // Removed with the program, also when an assertion ends the test early.
    const std::string folder = orvtest::scratchFolder();
    ASSERT_FALSE(folder.empty());
    const std::string setup = folder + "/hall.orv";
    const std::string syx = folder + "/hall.syx";
    const std::string fetch = std::string(ORVTOOL_PATH) +
                              " fetch --kinds 104 --device orvklang:midi_in --input "
                              "orvklang:midi_out " +
                              setup + " >/dev/null";
    EXPECT_EQ(std::system(fetch.c_str()), 0);
    const std::string exported = std::string(ORVTOOL_PATH) + " export " + setup + " " + syx;
    ASSERT_EQ(std::system(exported.c_str()), 0);
    std::FILE* f = std::fopen(syx.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<std::uint8_t> bytes(256);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    const std::vector<std::uint8_t> type = {0x56, 0x12, 0x00, 0x00, 0x00, 0x01};
    const std::vector<std::uint8_t> level = {0x56, 0x12, 0x00, 0x00, 0x01, 0x55};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), type.begin(), type.end()), bytes.end());
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), level.begin(), level.end()), bytes.end());
    EXPECT_EQ(klang.stop(), 0);
}

// Without the card and without any other output the organ opens the module, so what is played is
// heard at once; closing its window closes the module's audio client with it.
TEST(LiveOrvorgel, the_organ_without_other_outputs_plays_on_the_module) {
    orvtest::AudioCapture listener;
    ASSERT_TRUE(listener.running());
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::freopen("/dev/null", "w", stdout);
        ::execl(ORVORGEL_PATH, "orvorgel", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool opened = false;
    for (int i = 0; i < 150 && !opened; ++i) {
        opened = listener.connectFrom("orvorgel-synth:left", "orvorgel-synth:right");
        if (!opened) std::this_thread::sleep_for(100ms);
    }
    ::kill(pid, SIGTERM); // as "End Task" does: the window is closed
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(100ms);
    }
    if (!ended) {
        ::kill(pid, SIGKILL); // a window program, not inside jack_client_open after 10 s
        ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(opened) << "the organ did not open the module";
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listener.audioOutputs("orvorgel-synth").empty());
}

// A note sent to the built-in module from the command line is heard to its end: orvtool lets the
// sound die away before it ends, and closes its audio client then.
TEST(LiveOrvtoolModule, a_note_sent_to_the_module_is_heard_before_orvtool_ends) {
    orvtest::AudioCapture listener;
    ASSERT_TRUE(listener.running());
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(ORVTOOL_PATH, "orvtool", "send", "--device", "Orvial GS-Synthesizer", "--audio",
                "jack", "--hex", "C0 49 90 45 64", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    bool wired = false;
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() - started < 20s) {
        wired = wired || listener.connectFrom("orvtool-synth:left", "orvtool-synth:right");
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(2ms);
    }
    if (!ended) {
        ::kill(pid, SIGINT);
        ::waitpid(pid, &status, 0);
    }
    const std::vector<float> heard = listener.record(0);
    ASSERT_TRUE(ended) << "orvtool did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(wired) << "the module's ports were never there to wire";
    // The flute's A4, let go when the send closes the device, then its tail to silence.
    const std::size_t block = 1024;
    std::size_t sounding = 0, lastSound = 0;
    for (std::size_t at = 0; at + block <= heard.size(); at += block)
        if (orvtest::rms(std::vector<float>(heard.begin() + static_cast<long>(at),
                                            heard.begin() + static_cast<long>(at + block))) >
            1e-3) {
            sounding += block;
            lastSound = at + block;
        }
    const double rate = listener.sampleRate();
    EXPECT_GT(sounding / rate, 0.05);
    EXPECT_GT((heard.size() - lastSound) / rate, 0.1) << "the tail was cut off";
    EXPECT_NEAR(orvtest::pitchOf(heard, listener.sampleRate()), 440.0, 440.0 * 0.01);
    EXPECT_TRUE(listener.audioOutputs("orvtool-synth").empty()) << "its client is closed";
}

} // namespace
