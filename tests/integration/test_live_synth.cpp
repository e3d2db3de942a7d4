// The software sound module as a device over a real JACK server: listed after the system's
// devices, heard at the right pitch, and answering data requests on its input.
#include "audio_capture.h"
#include "jack_capture.h"
#include "output_named.h"

#include "core/config.h"

#include <win/mmsystem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace win;

namespace {

constexpr const char* synthName = "Orvial GS-Synthesizer";

std::vector<std::string> outputNames() {
    std::vector<std::string> names;
    for (UINT id = 0; id < midiOutGetNumDevs(); ++id) {
        MIDIOUTCAPS caps;
        names.push_back(midiOutGetDevCaps(id, &caps, sizeof caps) == 0 ? caps.szPname : "?");
    }
    return names;
}

std::vector<std::string> inputNames() {
    std::vector<std::string> names;
    for (UINT id = 0; id < midiInGetNumDevs(); ++id) {
        MIDIINCAPS caps;
        names.push_back(midiInGetDevCaps(id, &caps, sizeof caps) == 0 ? caps.szPname : "?");
    }
    return names;
}

class LiveSynth : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("JACK_DEFAULT_SERVER"), nullptr) << "run through with_jackd.sh";
        ASSERT_TRUE(listener.running()) << "no JACK server";
        std::filesystem::create_directories(configDir_ / "orvial");
        std::ofstream(configDir_ / "orvial" / "win.ini") << "[synth]\naudio=jack\n";
        ::setenv("XDG_CONFIG_HOME", configDir_.c_str(), 1);
        detail::reloadConfig();
    }
    void TearDown() override { std::filesystem::remove_all(configDir_); }

    // Opens the module and wires its audio to the listener.
    HMIDIOUT openModule() {
        const std::optional<UINT> id = orvtest::outputNamed(synthName);
        EXPECT_TRUE(id.has_value());
        HMIDIOUT out = 0;
        if (!id) return 0;
        EXPECT_EQ(midiOutOpen(&out, *id, 0, 0, CALLBACK_NULL), 0u);
        const std::vector<std::string> ports = listener.audioOutputs("live_synth_tests-synth:");
        EXPECT_EQ(ports.size(), 2u);
        if (ports.size() == 2) {
            EXPECT_TRUE(listener.connectFrom(ports[0], ports[1]));
        }
        return out;
    }

    orvtest::AudioCapture listener;

  private:
    std::filesystem::path configDir_ =
        std::filesystem::temp_directory_path() / ("orvsynthlive-" + std::to_string(::getpid()));
};

DWORD shortMessage(int status, int data1, int data2) {
    return static_cast<DWORD>(status | data1 << 8 | data2 << 16);
}

TEST_F(LiveSynth, the_module_is_listed_each_way_after_the_systems_devices) {
    orvtest::JackCapture sink;
    orvtest::JackSource source;
    ASSERT_TRUE(sink.running() && source.running());
    const std::vector<std::string> outs = outputNames();
    const std::vector<std::string> ins = inputNames();
    ASSERT_FALSE(outs.empty());
    ASSERT_FALSE(ins.empty());
    EXPECT_EQ(outs.back(), synthName);
    EXPECT_EQ(ins.back(), synthName);
    EXPECT_NE(std::find(outs.begin(), outs.end(), "orvcapture:in"), outs.end());
    EXPECT_NE(std::find(ins.begin(), ins.end(), "orvsource:out"), ins.end());
    // The mapper keeps its own id.
    MIDIOUTCAPS caps;
    ASSERT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps), 0u);
    EXPECT_STREQ(caps.szPname, "MIDI Mapper");
}

TEST_F(LiveSynth, notes_played_on_the_module_are_heard_at_their_pitch) {
    HMIDIOUT out = openModule();
    ASSERT_NE(out, 0u);
    // A flute: little but its fundamental.
    ASSERT_EQ(midiOutShortMsg(out, shortMessage(0xC0, 73, 0)), 0u);
    struct Case {
        int note;
        double hertz;
    } const cases[] = {{69, 440.0}, {57, 220.0}, {76, 659.26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        ASSERT_EQ(midiOutShortMsg(out, shortMessage(0x90, c.note, 100)), 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // past the attack
        listener.clear();
        const std::vector<float> heard = listener.record(0.5);
        ASSERT_EQ(midiOutShortMsg(out, shortMessage(0x80, c.note, 0)), 0u);
        EXPECT_GT(orvtest::rms(heard), 0.005);
        EXPECT_NEAR(orvtest::pitchOf(heard, listener.sampleRate()), c.hertz, c.hertz * 0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // The module outlives the close, as a sound module outlives its cable: its client stays.
    EXPECT_EQ(midiOutClose(out), 0u);
    EXPECT_EQ(listener.audioOutputs("live_synth_tests-synth:").size(), 2u);
}

TEST_F(LiveSynth, silence_is_silence_and_a_bend_moves_the_pitch) {
    HMIDIOUT out = openModule();
    ASSERT_NE(out, 0u);
    // What an earlier test played dies away in the module that outlived it (a reverb tail, slower
    // under the sanitizers): waited for well below the line, so that what follows is silence.
    double quiet = 1;
    for (int i = 0; i < 100 && quiet >= 1e-5; ++i) {
        listener.clear();
        quiet = orvtest::rms(listener.record(0.1));
    }
    listener.clear();
    EXPECT_LT(orvtest::rms(listener.record(0.3)), 1e-4);
    ASSERT_EQ(midiOutShortMsg(out, shortMessage(0xC0, 73, 0)), 0u);
    // Full bend up over the default range of two semitones: A4 becomes B4.
    ASSERT_EQ(midiOutShortMsg(out, shortMessage(0xE0, 0x7F, 0x7F)), 0u);
    ASSERT_EQ(midiOutShortMsg(out, shortMessage(0x90, 69, 100)), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    listener.clear();
    const double pitch = orvtest::pitchOf(listener.record(0.5), listener.sampleRate());
    EXPECT_NEAR(pitch, 493.88, 493.88 * 0.01);
    EXPECT_EQ(midiOutClose(out), 0u);
}

TEST_F(LiveSynth, a_data_request_is_answered_on_the_modules_input) {
    const std::vector<std::string> ins = inputNames();
    ASSERT_FALSE(ins.empty());
    ASSERT_EQ(ins.back(), synthName);
    HMIDIIN in = 0;
    ASSERT_EQ(midiInOpen(&in, static_cast<UINT>(ins.size() - 1), 0, 0, CALLBACK_NULL), 0u);
    HMIDIOUT out = openModule();
    ASSERT_NE(out, 0u);

    // The card's reverb level, one byte.
    BYTE request[] = {0xF0, 0x41, 0x10, 0x56, 0x11, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x7E, 0xF7};
    MIDIHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(request);
    header.dwBufferLength = sizeof request;
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), 0u);
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), 0u);

    std::vector<BYTE> answer(64);
    DWORD length = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (length == 0 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(midiInGetMessage(in, answer.data(), static_cast<UINT>(answer.size()), &length),
                  0u);
        if (length == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(length, 11u);
    answer.resize(length);
    const std::vector<BYTE> dataSetHead = {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x01};
    EXPECT_TRUE(std::equal(dataSetHead.begin(), dataSetHead.end(), answer.begin()));
    EXPECT_EQ(answer.back(), 0xF7);
    int sum = 0;
    for (std::size_t i = 5; i + 1 < answer.size(); ++i)
        sum += answer[i];
    EXPECT_EQ(sum % 128, 0) << "checksum";

    EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), 0u);
    EXPECT_EQ(midiOutClose(out), 0u);
    EXPECT_EQ(midiInClose(in), 0u);
}

} // namespace
