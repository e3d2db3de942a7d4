// MMSYSTEM over a real transport: a JACK server of the tests' own (see with_jackd.sh), a capture
// client standing in for the sound module, and the real back-end in between.
#include "core/config.h"
#include "jack_capture.h"
#include "output_named.h"
#include "win/mmsystem.h"
#include "win/testing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

using namespace win;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

using orvtest::outputNamed;

std::vector<std::string> inputNames() {
    std::vector<std::string> names;
    const UINT n = midiInGetNumDevs();
    for (UINT id = 0; id < n; ++id) {
        MIDIINCAPS caps;
        if (midiInGetDevCaps(id, &caps, sizeof caps) == 0) names.push_back(caps.szPname);
    }
    return names;
}

// Sends one block the way the programs do: prepare, send, poll until it is out.
MMRESULT sendBlock(HMIDIOUT out, Bytes bytes, int* stillPlaying = nullptr) {
    MIDIHDR header;
    header.lpData = reinterpret_cast<LPSTR>(bytes.data());
    header.dwBufferLength = static_cast<DWORD>(bytes.size());
    if (MMRESULT r = midiOutPrepareHeader(out, &header, sizeof header)) return r;
    if (MMRESULT r = midiOutLongMsg(out, &header, sizeof header)) {
        midiOutUnprepareHeader(out, &header, sizeof header);
        return r;
    }
    MMRESULT r;
    int answers = 0;
    while ((r = midiOutUnprepareHeader(out, &header, sizeof header)) == MIDIERR_STILLPLAYING)
        ++answers;
    if (stillPlaying) *stillPlaying = answers;
    return r;
}

Bytes sysex(std::size_t length, std::uint8_t fill) {
    Bytes b(length, fill);
    b.front() = 0xF0;
    b.back() = 0xF7;
    return b;
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The JACK server's segments mapped into this process, from /proc/self/smaps: how large they are
// and how much of them is resident here (kB).
struct ServerMemory {
    long mappedKb = 0;
    long residentKb = 0;
};

ServerMemory serverMemory() {
    ServerMemory memory;
    std::ifstream smaps("/proc/self/smaps");
    bool jack = false;
    for (std::string line; std::getline(smaps, line);) {
        long kb = 0;
        if (std::sscanf(line.c_str(), "Size: %ld kB", &kb) == 1 && jack)
            memory.mappedKb += kb;
        else if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1 && jack)
            memory.residentKb += kb;
        else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                 line.find('-') != std::string::npos)
            jack = line.find("/dev/shm/jack-") != std::string::npos;
    }
    return memory;
}

// A capture client on the server and a win.ini of the test's own.
class LiveMidi : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("JACK_DEFAULT_SERVER"), nullptr) << "run through with_jackd.sh";
        ASSERT_TRUE(capture.running()) << "no JACK server";
        configureSysexPause(40);
    }
    void TearDown() override { std::filesystem::remove_all(configDir_); }

    void configureSysexPause(int ms) {
        std::filesystem::create_directories(configDir_ / "orvial");
        std::ofstream(configDir_ / "orvial" / "win.ini") << "[midi]\nsysexpause=" << ms << "\n";
        ::setenv("XDG_CONFIG_HOME", configDir_.c_str(), 1);
        detail::reloadConfig();
    }

    HMIDIOUT openCapture() {
        const std::optional<UINT> id = outputNamed("orvcapture:in");
        EXPECT_TRUE(id.has_value()) << "the capture port is not among the devices";
        HMIDIOUT out = 0;
        if (id) {
            EXPECT_EQ(midiOutOpen(&out, *id, 0, 0, CALLBACK_NULL), 0);
        }
        return out;
    }

    orvtest::JackCapture capture;
    const std::filesystem::path configDir_ =
        std::filesystem::temp_directory_path() / ("orvlive-" + std::to_string(::getpid()));
};

TEST_F(LiveMidi, system_exclusive_and_short_messages_arrive_exactly_and_in_order) {
    HMIDIOUT out = openCapture();
    ASSERT_NE(out, 0);
    const Bytes gsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    int stillPlaying = 0;
    ASSERT_EQ(sendBlock(out, gsReset, &stillPlaying), 0);
    EXPECT_GT(stillPlaying, 0); // 3.5 ms of cable and the pause cannot be over at once
    ASSERT_EQ(midiOutShortMsg(out, 0x00647BB0), 0); // control change
    ASSERT_EQ(midiOutShortMsg(out, 0x007F05C0), 0); // program change: two bytes on the wire
    ASSERT_EQ(midiOutShortMsg(out, 0x00403C90), 0); // note on
    ASSERT_EQ(midiOutShortMsg(out, 0x00003C80), 0); // note off
    ASSERT_EQ(midiOutClose(out), 0);

    const std::vector<Bytes> expected = {
        gsReset, {0xB0, 0x7B, 0x64}, {0xC0, 0x05}, {0x90, 0x3C, 0x40}, {0x80, 0x3C, 0x00}};
    Bytes all;
    for (const Bytes& e : expected)
        all.insert(all.end(), e.begin(), e.end());
    ASSERT_TRUE(capture.waitForBytes(all.size(), 10s)) << capture.bytes().size() << " bytes";
    std::this_thread::sleep_for(50ms); // nothing more may follow
    EXPECT_EQ(capture.bytes(), all);
    EXPECT_EQ(capture.events(), expected);
}

// The device is the other client's port, reached over the wire opened with it: once the port
// goes (its client closes) or the wire is taken away, nothing sent reaches the device any more.
TEST_F(LiveMidi, an_open_device_whose_port_or_wire_goes_away_answers_that_the_device_is_gone) {
    const struct {
        const char* how;
        std::function<void(std::unique_ptr<orvtest::JackCapture>&)> takeAway;
    } cases[] = {
        {"the receiving client closes", [](auto& module) { module.reset(); }},
        {"someone disconnects our port from it",
         [](auto& module) {
             for (const std::string& ours : module->connections(module->portName()))
                 EXPECT_TRUE(module->disconnectFrom(ours));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto module = std::make_unique<orvtest::JackCapture>("orvmodule");
        ASSERT_TRUE(module->running());
        const std::optional<UINT> id = outputNamed(module->portName());
        ASSERT_TRUE(id.has_value());
        HMIDIOUT out = 0;
        ASSERT_EQ(midiOutOpen(&out, *id, 0, 0, 0), 0u);
        ASSERT_EQ(midiOutShortMsg(out, 0x00403C90), 0u);
        EXPECT_TRUE(module->waitForBytes(3, 5s));
        c.takeAway(module);
        std::this_thread::sleep_for(200ms); // JACK tells its clients in a thread of its own
        EXPECT_EQ(midiOutShortMsg(out, 0x00003C80), MIDIERR_NODEVICE);
        EXPECT_EQ(sendBlock(out, sysex(11, 0x10)), MIDIERR_NODEVICE);
        EXPECT_EQ(midiOutClose(out), 0u);
    }
}

// The only test here with a pause out of range: the box about it comes once per run.
TEST_F(LiveMidi, a_pause_out_of_range_is_cut_to_1000_ms_and_told_once_in_a_box) {
    configureSysexPause(99999999);
    win::testing::BoxScript boxes;
    HMIDIOUT out = openCapture();
    ASSERT_NE(out, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Einstellung");
    EXPECT_NE(boxes.shown()[0].text.find("sysexpause=99999999"), std::string::npos);
    EXPECT_NE(boxes.shown()[0].text.find("0 bis 1000 ms"), std::string::npos);
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(sendBlock(out, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}),
              0);
    const double took = ms(Clock::now() - start);
    EXPECT_GT(took, 950.0);
    EXPECT_LT(took, 1500.0);
    ASSERT_EQ(midiOutClose(out), 0);
    out = openCapture();
    ASSERT_NE(out, 0);
    EXPECT_EQ(boxes.shown().size(), 1u) << "told again";
    ASSERT_EQ(midiOutClose(out), 0);
}

TEST_F(LiveMidi, a_block_holding_several_messages_arrives_as_those_messages) {
    HMIDIOUT out = openCapture();
    ASSERT_NE(out, 0);
    const Bytes first = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x04, 0x0B, 0xF7};
    const Bytes second = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x38, 0x02, 0x05, 0xF7};
    Bytes block = first;
    block.insert(block.end(), second.begin(), second.end());
    ASSERT_EQ(sendBlock(out, block), 0);
    ASSERT_EQ(midiOutClose(out), 0);
    ASSERT_TRUE(capture.waitForBytes(block.size(), 10s));
    EXPECT_EQ(capture.events(), (std::vector<Bytes>{first, second}));
}

TEST_F(LiveMidi, pacing_follows_the_cable_and_the_configured_pause) {
    configureSysexPause(25);
    HMIDIOUT out = openCapture();
    ASSERT_NE(out, 0);

    // Three 30-byte blocks: 9.6 ms of cable and 25 ms of pause each.
    const auto start = Clock::now();
    const double cpuStart = processCpuMs();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(sendBlock(out, sysex(30, 0x10 + i)), 0);
    const double wall = ms(Clock::now() - start);
    const double cpu = processCpuMs() - cpuStart;
    // The last 4 bytes (1.28 ms) may still be in the transmit buffer when the send returns.
    EXPECT_GE(wall, 3 * 34.6 - 1.28);
    EXPECT_LT(wall, 3 * 34.6 + 15);
    EXPECT_LT(cpu, 0.2 * wall) << "ms of processor time in " << wall << " ms";

    // A short message right after a block waits for the block and its pause.
    Bytes block = sysex(30, 0x20);
    MIDIHDR header;
    header.lpData = reinterpret_cast<LPSTR>(block.data());
    header.dwBufferLength = static_cast<DWORD>(block.size());
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), 0);
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), 0);
    EXPECT_EQ(midiOutClose(out), MIDIERR_STILLPLAYING);
    const auto beforeShort = Clock::now();
    ASSERT_EQ(midiOutShortMsg(out, 0x00403C90), 0);
    EXPECT_GE(ms(Clock::now() - beforeShort), 30.0); // most of the 34.6 ms, whatever the load
    EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), 0);
    // And closing waits for the short message's 0.96 ms.
    const auto beforeClose = Clock::now();
    ASSERT_EQ(midiOutClose(out), 0);
    EXPECT_GE(ms(Clock::now() - beforeClose), 0.9);

    // Without a pause only the cable counts.
    configureSysexPause(0);
    out = openCapture();
    ASSERT_NE(out, 0);
    const auto again = Clock::now();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(sendBlock(out, sysex(30, 0x30 + i)), 0);
    const double plain = ms(Clock::now() - again);
    EXPECT_GE(plain, 3 * 9.6 - 1.28);
    EXPECT_LT(plain, 3 * 9.6 + 10);
    ASSERT_EQ(midiOutClose(out), 0);
    EXPECT_TRUE(capture.waitForBytes(7 * 30 + 3, 10s));
}

TEST_F(LiveMidi, the_mapper_is_a_virtual_port_named_after_the_program) {
    MIDIOUTCAPS caps;
    ASSERT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps), 0);
    EXPECT_STREQ(caps.szPname, "MIDI Mapper");

    HMIDIOUT mapper = 0;
    ASSERT_EQ(midiOutOpen(&mapper, MIDI_MAPPER, 0, 0, 0), 0);
    UINT id = 0;
    EXPECT_EQ(midiOutGetID(mapper, &id), 0);
    EXPECT_EQ(id, MIDI_MAPPER);

    std::string port;
    for (const std::string& name : capture.ports(true, true))
        if (name.size() > 11 && name.substr(name.size() - 11) == ":live_tests") port = name;
    ASSERT_FALSE(port.empty()) << "no JACK port named after the program";
    EXPECT_EQ(port.rfind("live_tests", 0), 0u) << port;

    // Our own ports are no devices of ours.
    for (const std::string& name : inputNames())
        EXPECT_NE(name.rfind("live_tests", 0), 0u) << name;

    ASSERT_TRUE(capture.connectFrom(port));
    ASSERT_EQ(midiOutShortMsg(mapper, 0x007F05C1), 0);
    ASSERT_EQ(midiOutClose(mapper), 0);
    ASSERT_TRUE(capture.waitForBytes(2, 10s));
    EXPECT_EQ(capture.bytes(), (Bytes{0xC1, 0x05}));
    // The port goes with the handle.
    std::this_thread::sleep_for(20ms);
    for (const std::string& name : capture.ports(true, true))
        EXPECT_NE(name, port);
}

TEST_F(LiveMidi, a_port_that_vanished_after_counting_is_no_device) {
    std::optional<UINT> id;
    {
        orvtest::JackCapture gone("orvgone", "in");
        ASSERT_TRUE(gone.running());
        id = outputNamed("orvgone:in");
        ASSERT_TRUE(id.has_value());
    }
    HMIDIOUT out = 5;
    EXPECT_EQ(midiOutOpen(&out, *id, 0, 0, 0), MIDIERR_NODEVICE);
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(outputNamed("orvgone:in").has_value());
}

TEST_F(LiveMidi, a_list_made_ahead_serves_the_next_count_while_it_is_fresh) {
    // The list made ahead is what the next count answers, a port that came after it included
    // only from the count after.
    midiOutLookAhead();
    // Time for the list to be made even on a slow machine, well inside the two seconds.
    std::this_thread::sleep_for(1000ms);
    {
        orvtest::JackCapture late("orvlate", "in");
        ASSERT_TRUE(late.running());
        std::optional<UINT> found;
        const UINT n = midiOutGetNumDevs();
        for (UINT id = 0; id < n; ++id) {
            MIDIOUTCAPS caps;
            if (midiOutGetDevCaps(id, &caps, sizeof caps) == 0 &&
                std::string(caps.szPname) == "orvlate:in")
                found = id;
        }
        EXPECT_FALSE(found.has_value()) << "the first count answers from the list made ahead";
        EXPECT_TRUE(outputNamed("orvlate:in").has_value()) << "the next count lists anew";
    }
    // A list made long before the count is not used (two seconds are the limit).
    midiOutLookAhead();
    std::this_thread::sleep_for(3000ms);
    orvtest::JackCapture later("orvlater", "in");
    ASSERT_TRUE(later.running());
    EXPECT_TRUE(outputNamed("orvlater:in").has_value());
}

TEST_F(LiveMidi, listing_keeps_no_jack_client_past_the_open_that_follows_it) {
    // The test process is "live_tests"; its clients carry that name.
    const auto ours = [&] {
        return capture.hasClient("live_tests") || capture.hasClient("live_tests devices");
    };
    // An earlier test's listing has let its client go within its moment.
    const auto earlier = Clock::now();
    while (ours() && Clock::now() - earlier < 3s)
        std::this_thread::sleep_for(50ms);
    ASSERT_FALSE(ours());
    EXPECT_GT(midiOutGetNumDevs(), 0u);
    EXPECT_TRUE(ours()) << "the listing's client waits a moment for a port to take it";
    const auto listed = Clock::now();
    while (ours() && Clock::now() - listed < 5s)
        std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ours()) << "still there " << ms(Clock::now() - listed) << " ms after the listing";
    EXPECT_LT(Clock::now() - listed, 2s);

    // A port opened right after the listing takes its client over: one client, not two.
    const std::optional<UINT> id = outputNamed(capture.portName());
    ASSERT_TRUE(id.has_value());
    HMIDIOUT out = 0;
    ASSERT_EQ(midiOutOpen(&out, *id, 0, 0, 0), 0u);
    EXPECT_TRUE(capture.hasClient("live_tests"));
    EXPECT_FALSE(capture.hasClient("live_tests-01"));
    EXPECT_FALSE(capture.hasClient("live_tests devices"));
    EXPECT_EQ(midiOutClose(out), 0u);
    EXPECT_FALSE(capture.hasClient("live_tests"));
}

// The server maps its whole port memory into every client (over 100 MB on a default server); a
// listing reads through all of it, and libjack locks it where the process may lock memory. A
// program with a port open keeps resident only the little its own ports use, and still plays.
TEST_F(LiveMidi, an_open_port_keeps_little_of_the_servers_memory_resident) {
    HMIDIOUT out = openCapture(); // a listing, then the open
    ASSERT_NE(out, 0);
    const ServerMemory opened = serverMemory();
    ASSERT_GT(opened.mappedKb, 32 * 1024) << "a server this small cannot show the difference";
    EXPECT_LT(opened.residentKb, opened.mappedKb / 8) << opened.residentKb << " kB resident";

    EXPECT_GT(midiOutGetNumDevs(), 0u); // a listing through the open port's client
    const ServerMemory listed = serverMemory();
    EXPECT_LT(listed.residentKb, listed.mappedKb / 8) << listed.residentKb << " kB resident";

    const Bytes gsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    ASSERT_EQ(sendBlock(out, gsReset), 0);
    ASSERT_EQ(midiOutClose(out), 0);
    ASSERT_TRUE(capture.waitForBytes(gsReset.size(), 10s));
    EXPECT_EQ(capture.events(), std::vector<Bytes>{gsReset});
}

TEST_F(LiveMidi, an_input_device_opens_and_holds_a_connection) {
    orvtest::JackSource source;
    ASSERT_TRUE(source.running());
    const std::vector<std::string> names = inputNames();
    UINT id = 0;
    while (id < names.size() && names[id] != "orvsource:out")
        ++id;
    ASSERT_LT(id, names.size()) << "the source port is not among the input devices";

    HMIDIIN in = 0;
    ASSERT_EQ(midiInOpen(&in, id, 0, 0, CALLBACK_NULL), 0);
    UINT got = 99;
    EXPECT_EQ(midiInGetID(in, &got), 0);
    EXPECT_EQ(got, id);
    const std::vector<std::string> connected = capture.connections("orvsource:out");
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].rfind("live_tests", 0), 0u) << connected[0];
    EXPECT_EQ(midiInClose(in), 0);
    EXPECT_EQ(midiInClose(in), MMSYSERR_INVALHANDLE);
    EXPECT_TRUE(capture.connections("orvsource:out").empty());
}

} // namespace
