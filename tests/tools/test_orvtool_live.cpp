// orvtool send over a real transport: a JACK client standing in for the card receives exactly
// the bytes a live send of the same list makes, the .syx export's messages first.
#include "gs_encoder.h"
#include "jack_capture.h"
#include "orvtool_fixture.h"

#include <win/mmsystem.h>
#include <win/testing.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

using namespace win;
using namespace std::chrono_literals;

namespace {

class OrvtoolLive : public Orvtool {
  protected:
    // What the encoder sends to a device for the list, taken from the test back-end.
    static FileBytes liveBytes() {
        win::testing::FakeMidiSetup cards;
        cards.outputs = {{"Karte"}};
        win::testing::FakeMidi fake(cards);
        HMIDIOUT out = 0;
        EXPECT_EQ(midiOutOpen(&out, 0, 0, 0, 0), 0u);
        editor.midiOut = out;
        setDestination(toDevice);
        setMessageSelection(bothMessages);
        encodeEntries(editor.entryList);
        midiOutClose(out);
        editor.midiOut = 0;
        const std::vector<BYTE> sent = fake.sentBytes();
        return FileBytes(sent.begin(), sent.end());
    }

    // orvtool send in the background, for tests that pull something away while it runs.
    std::future<ToolRun> sendInBackground(const std::string& device, const std::string& list) {
        return std::async(std::launch::async, [this, device, list] {
            return run({"send", "--device", device, list});
        });
    }

    static std::string idOf(const std::string& portsOutput, const std::string& name) {
        for (const std::string& line : lines(portsOutput))
            if (line.ends_with("\t" + name)) return line.substr(0, line.find('\t'));
        return "";
    }
};

TEST_F(OrvtoolLive, send_delivers_the_sysex_export_followed_by_the_controllers) {
    orvtest::JackCapture capture;
    ASSERT_TRUE(capture.running()) << "no JACK server (run under with_jackd.sh)";
    const std::string in = writeFixture();
    const FileBytes expected = liveBytes();

    ASSERT_EQ(run({"export", in, path("setup.syx")}).exitCode, 0);
    const FileBytes syx = readFile(path("setup.syx"));
    ASSERT_LT(syx.size(), expected.size());
    EXPECT_TRUE(std::equal(syx.begin(), syx.end(), expected.begin()));
    for (std::size_t i = syx.size(); i < expected.size(); i += 3)
        EXPECT_EQ(expected[i] & 0xF0, 0xB0) << "byte " << i << " is no control change";

    const ToolRun ports = run({"ports"});
    ASSERT_EQ(ports.exitCode, 0) << ports.err;
    const std::string id = idOf(ports.out, capture.portName());
    ASSERT_FALSE(id.empty()) << ports.out;

    for (const std::string& device : {id, capture.portName()}) {
        SCOPED_TRACE(device);
        capture.clear();
        const ToolRun sent = run({"send", "--device", device, in});
        EXPECT_EQ(sent.exitCode, 0) << sent.err;
        EXPECT_TRUE(capture.waitForBytes(expected.size(), 10s));
        EXPECT_EQ(capture.bytes(), std::vector<std::uint8_t>(expected.begin(), expected.end()));
    }
}

TEST_F(OrvtoolLive, send_with_kinds_delivers_only_those_kinds) {
    orvtest::JackCapture capture;
    ASSERT_TRUE(capture.running());
    const std::string in = writeFixture();
    editor.kindFilter = 1 << (kindChannel - kindChannel);
    const FileBytes expected = liveBytes();
    ASSERT_FALSE(expected.empty());

    const ToolRun sent = run({"send", "--device", capture.portName(), "--kinds", "100", in});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_TRUE(capture.waitForBytes(expected.size(), 10s));
    std::this_thread::sleep_for(200ms); // nothing more may follow
    EXPECT_EQ(capture.bytes(), std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

// A list whose live send takes about five seconds: 16 channels with every part setting and the
// drum notes 27..88, written as the settings file holds them.
std::string writeLongList(const std::string& file) {
    std::vector<std::int16_t> words;
    auto record = [&](std::int16_t kind, std::array<std::int16_t, 16> values) {
        words.push_back(kind);
        words.insert(words.end(), values.begin(), values.end());
    };
    int count = 0;
    for (std::int16_t ch = 1; ch <= 16; ++ch, ++count)
        record(kindChannel,
               {std::int16_t(64 + ch), std::int16_t(10 + ch), std::int16_t(20 + ch),
                std::int16_t(30 + ch), std::int16_t(40 + ch), -1, std::int16_t(1024 + 60 * ch), -1,
                -1, std::int16_t(50 + ch), std::int16_t(60 + ch), ch, -1, 0, 0, ch});
    for (std::int16_t note = 27; note <= 88; ++note, ++count)
        record(kindDrum, {-1, note, std::int16_t(127 - note), -1, -1, -1, -1, -1, -1, 100, 40, 80,
                          -1, -1, -1, note});
    std::ofstream out(file, std::ios::binary);
    const std::int16_t n = static_cast<std::int16_t>(count);
    out.write("KX", 2);
    out.write(reinterpret_cast<const char*>(&n), sizeof n); // the file is little-endian, as we are
    out.write(reinterpret_cast<const char*>(words.data()),
              static_cast<std::streamsize>(words.size() * sizeof(std::int16_t)));
    return file;
}

constexpr const char* vanishedDevice = "Das Midi-Gerät ist nicht mehr vorhanden.";

TEST_F(OrvtoolLive, a_receiver_that_goes_away_during_a_send_is_a_failed_send) {
    auto capture = std::make_unique<orvtest::JackCapture>();
    ASSERT_TRUE(capture->running());
    const std::string list = writeLongList(path("long.orv"));
    std::future<ToolRun> sending = sendInBackground(capture->portName(), list);
    ASSERT_TRUE(capture->waitForBytes(200, 5s));
    std::this_thread::sleep_for(1s);
    capture.reset(); // the sound module is switched off
    const ToolRun r = sending.get();
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(vanishedDevice), std::string::npos) << r.err;
}

// Run on a server of its own (see CMakeLists.txt): the server does not come back.
TEST_F(OrvtoolLive, ServerStop_a_send_ends_with_the_device_error_when_the_server_is_killed) {
    orvtest::JackCapture capture;
    ASSERT_TRUE(capture.running());
    const char* server = std::getenv("ORVTEST_JACKD_PID"); // from with_jackd.sh
    ASSERT_NE(server, nullptr);
    const std::string list = writeLongList(path("long.orv"));
    std::future<ToolRun> sending = sendInBackground(capture.portName(), list);
    ASSERT_TRUE(capture.waitForBytes(200, 5s));
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(::kill(static_cast<pid_t>(std::atol(server)), SIGKILL), 0) << "no server to stop";
    const ToolRun r = sending.get();
    EXPECT_EQ(r.exitCode, 1) << r.err; // not a crash
    EXPECT_NE(r.err.find(vanishedDevice), std::string::npos) << r.err;
}

TEST_F(OrvtoolLive, a_pause_out_of_range_is_told_once_on_standard_error_and_cut_to_the_range) {
    orvtest::JackCapture capture;
    ASSERT_TRUE(capture.running());
    const std::string in = writeFixture();
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = saved ? saved : "";
    std::filesystem::create_directories(path("config/orvial"));
    std::ofstream(path("config/orvial/win.ini")) << "[midi]\nsysexpause=-5\n";
    ::setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
    const ToolRun r = run({"send", "--device", capture.portName(), in});
    ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string told = "sysexpause=-5";
    const std::size_t at = r.err.find(told);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(told, at + 1), std::string::npos) << "told more than once: " << r.err;
    EXPECT_NE(r.err.find("0 bis 1000 ms"), std::string::npos) << r.err;
}

TEST_F(OrvtoolLive, an_unknown_device_name_is_a_wrong_call) {
    const std::string in = writeFixture();
    const ToolRun r = run({"send", "--device", "gibt-es-nicht:in", in});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Kein MIDI-Ausgabegerät heißt"), std::string::npos);
}

} // namespace
