// orvtool send over a real transport: a JACK client standing in for the card receives exactly
// the bytes a live send of the same list makes, the .syx export's messages first.
#include "gs_encoder.h"
#include "jack_capture.h"
#include "midi_bytes.h"
#include "orvtool_fixture.h"
#include "output_sink.h"

#include <win/mmsystem.h>
#include <win/testing.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

using namespace orvgs;
using namespace orvialst;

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
        encodeEntries(editor.entryList, orvtest::LiveDestination(editor.mainWindow, out),
                      {bothMessages, currentSelection().kinds});
        midiOutClose(out);
        const std::vector<BYTE> sent = fake.sentBytes();
        return FileBytes(sent.begin(), sent.end());
    }

    // orvtool send in the background, for tests that pull something away while it runs.
    std::future<ToolRun> sendInBackground(const std::string& device, const std::string& list) {
        return std::async(std::launch::async, [this, device, list] {
            return run({"send", "--device", device, list});
        });
    }

    // The tool started in the background, as a user leaves it running in a terminal.
    struct Background {
        pid_t pid = -1;
        std::string outPath, errPath;
        // Waits for the end; the exit code, or -1 after a signal or when it had to be killed.
        int finish(std::chrono::milliseconds timeout = 20s) {
            const auto until = std::chrono::steady_clock::now() + timeout;
            int status = 0;
            while (::waitpid(pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > until) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                    return -1;
                }
                std::this_thread::sleep_for(10ms);
            }
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ~Background() {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    };

    std::unique_ptr<Background> start(const std::vector<std::string>& args) {
        auto b = std::make_unique<Background>();
        b->outPath = path("bg.out");
        b->errPath = path("bg.err");
        b->pid = ::fork();
        if (b->pid == 0) {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("QT_QPA_PLATFORM");
            if (!std::freopen(b->outPath.c_str(), "w", stdout) ||
                !std::freopen(b->errPath.c_str(), "w", stderr))
                ::_exit(127);
            std::vector<char*> argv{const_cast<char*>(ORVTOOL_PATH)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(ORVTOOL_PATH, argv.data());
            ::_exit(127);
        }
        return b;
    }

    // Waits until pred holds or the time is up.
    template <class F> static bool eventually(F pred, std::chrono::milliseconds timeout = 10s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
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
    EXPECT_EQ(r.err.find(vanishedDevice), r.err.rfind(vanishedDevice)) << "told once: " << r.err;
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
    EXPECT_EQ(r.err.find(vanishedDevice), r.err.rfind(vanishedDevice)) << "told once: " << r.err;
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

TEST_F(OrvtoolLive, an_unknown_device_name_fails_like_an_unknown_number) {
    orvtest::JackCapture capture;
    ASSERT_TRUE(capture.running());
    const std::string in = writeFixture();
    for (const char* device : {"gibt-es-nicht:in", "4711"}) {
        const ToolRun r = run({"send", "--device", device, in});
        EXPECT_EQ(r.exitCode, 1) << device;
        EXPECT_NE(r.err.find("Kein MIDI-Ausgabegerät"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(capture.bytes().empty());
}

TEST_F(OrvtoolLive, devices_are_chosen_by_whole_long_name_or_a_unique_part_of_it) {
    orvtest::JackCapture shortName;
    orvtest::JackCapture longName("orvcapture-mit-einem-langen-Namen", "Eingang-Nummer-eins");
    ASSERT_TRUE(shortName.running() && longName.running());
    ASSERT_GT(longName.portName().size(), 31u);

    const ToolRun ports = run({"ports"});
    ASSERT_EQ(ports.exitCode, 0) << ports.err;
    EXPECT_FALSE(idOf(ports.out, longName.portName()).empty()) << "whole name listed\n"
                                                               << ports.out;
    const std::vector<std::uint8_t> gsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                               0x00, 0x7F, 0x00, 0x41, 0xF7};
    for (const std::string& device : {longName.portName(), std::string("LANGEN-namen:eingang")}) {
        SCOPED_TRACE(device);
        longName.clear();
        const ToolRun r = run({"send", "--device=" + device, "--hex", orvtool::hexLine(gsReset)});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(longName.waitForBytes(gsReset.size(), 5s));
        EXPECT_EQ(longName.bytes(), gsReset);
    }
    const ToolRun several =
        run({"send", "--device", "ORVCAPTURE", "--hex", orvtool::hexLine(gsReset)});
    EXPECT_EQ(several.exitCode, 2);
    EXPECT_NE(several.err.find("passt zu mehreren Geräten"), std::string::npos) << several.err;
    EXPECT_NE(several.err.find("\"" + shortName.portName() + "\""), std::string::npos);
    EXPECT_NE(several.err.find("\"" + longName.portName() + "\""), std::string::npos);
    EXPECT_TRUE(shortName.bytes().empty());
}

TEST_F(OrvtoolLive, a_sysex_file_and_hex_bytes_arrive_exactly_and_malformed_ones_not_at_all) {
    orvtest::JackCapture capture;
    ASSERT_TRUE(capture.running());
    const std::string in = writeFixture();
    ASSERT_EQ(run({"export", in, path("lied.syx")}).exitCode, 0);
    const FileBytes syx = readFile(path("lied.syx"));

    const ToolRun file = run({"send", "--device", capture.portName(), path("lied.syx")});
    EXPECT_EQ(file.exitCode, 0) << file.err;
    EXPECT_TRUE(capture.waitForBytes(syx.size(), 10s));
    EXPECT_EQ(capture.bytes(), std::vector<std::uint8_t>(syx.begin(), syx.end()));
    // Each block went out as a message of its own, as the editor sends it.
    for (const auto& event : capture.events())
        EXPECT_TRUE(event.front() == 0xF0 && event.back() == 0xF7) << event.size();

    capture.clear();
    const std::vector<std::uint8_t> mixed = {0xB0, 0x07, 0x64, 0xF0, 0x41, 0x10, 0x42, 0x12,
                                             0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7, 0xC0, 0x05};
    const ToolRun hex =
        run({"send", "--device", capture.portName(), "--hex", orvtool::hexLine(mixed)});
    EXPECT_EQ(hex.exitCode, 0) << hex.err;
    EXPECT_TRUE(capture.waitForBytes(mixed.size(), 5s));
    EXPECT_EQ(capture.bytes(), mixed);

    capture.clear();
    FileBytes broken = syx;
    broken.pop_back(); // the last block lacks its F7
    writeFile(path("kaputt.syx"), broken);
    const ToolRun refusedFile = run({"send", "--device", capture.portName(), path("kaputt.syx")});
    EXPECT_EQ(refusedFile.exitCode, 1);
    EXPECT_NE(refusedFile.err.find("endet nicht mit F7H"), std::string::npos) << refusedFile.err;
    const ToolRun refusedHex =
        run({"send", "--device", capture.portName(), "--hex", "F0 41 10 42 12 40 00 FF 00 41 F7"});
    EXPECT_EQ(refusedHex.exitCode, 1);
    EXPECT_NE(refusedHex.err.find("Byte 8 (FFH)"), std::string::npos) << refusedHex.err;
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(capture.bytes().empty()) << "a refused send must send nothing at all";
}

// A message longer than one JACK event may be reaches the device whole, in pieces paced like the
// cable; one longer than a call of midiSendSX carries is refused before anything is sent.
TEST_F(OrvtoolLive, a_long_sysex_arrives_whole_at_cable_speed_and_an_overlong_one_not_at_all) {
    orvtest::JackCapture capture;
    ASSERT_TRUE(capture.running());
    const auto dump = [](std::size_t size) {
        FileBytes bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(i % 0x80);
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        return bytes;
    };
    const FileBytes longer = dump(17000); // more than the port's queue once took in one event
    writeFile(path("lang.syx"), longer);
    const auto before = std::chrono::steady_clock::now();
    const ToolRun sent = run({"send", "--device", capture.portName(), path("lang.syx")});
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_TRUE(capture.waitForBytes(longer.size(), 5s));
    EXPECT_EQ(capture.bytes(), std::vector<std::uint8_t>(longer.begin(), longer.end()));
    EXPECT_GT(capture.events().size(), 1u) << "in pieces that fit a cycle";
    for (const auto& event : capture.events())
        EXPECT_LE(event.size(), 1024u);
    // 17 000 bytes at 3 125 bytes a second.
    EXPECT_GE(took, 5300ms);
    EXPECT_LE(took, 9s);

    for (const std::size_t size : {std::size_t{65536}, std::size_t{65542}, std::size_t{1000000}}) {
        SCOPED_TRACE(size);
        capture.clear();
        writeFile(path("riesig.syx"), dump(size));
        const ToolRun refused = run({"send", "--device", capture.portName(), path("riesig.syx")});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(std::to_string(size) + " Bytes ist länger als die 65535"),
                  std::string::npos)
            << refused.err;
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(capture.bytes().empty()) << "nothing of it may go out";
    }
}

TEST_F(OrvtoolLive, a_sysex_file_is_paced_with_the_configured_pause_after_each_message) {
    orvtest::JackCapture capture;
    ASSERT_TRUE(capture.running());
    const std::vector<std::uint8_t> gsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                               0x00, 0x7F, 0x00, 0x41, 0xF7};
    FileBytes five;
    for (int i = 0; i < 5; ++i)
        five.insert(five.end(), gsReset.begin(), gsReset.end());
    writeFile(path("fuenf.syx"), five);
    const auto timed = [&](int pauseMs) {
        const std::filesystem::path config = path("config" + std::to_string(pauseMs));
        std::filesystem::create_directories(config / "orvial");
        std::ofstream(config / "orvial" / "win.ini") << "[midi]\nsysexpause=" << pauseMs << "\n";
        capture.clear();
        const auto start = std::chrono::steady_clock::now();
        const ToolRun r = run({"send", "--device", capture.portName(), path("fuenf.syx")},
                              {"XDG_CONFIG_HOME=" + config.string()});
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(capture.waitForBytes(five.size(), 5s));
        EXPECT_EQ(capture.events().size(), 5u) << "each block a message of its own";
        return took;
    };
    const auto quick = timed(0);
    const auto paced = timed(200);
    // Five pauses of 200 ms; the rest of the run costs the same both times.
    EXPECT_GE(paced - quick, 900ms);
}

TEST_F(OrvtoolLive, receive_records_what_a_client_sends_until_interrupted) {
    orvtest::JackSource source("orvsource", "out");
    orvtest::JackCapture watcher("orvwatcher");
    ASSERT_TRUE(source.running() && watcher.running());
    const std::vector<std::uint8_t> first = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                             0x00, 0x7F, 0x00, 0x41, 0xF7};
    const std::vector<std::uint8_t> second = {0xF0, 0x41, 0x10, 0x56, 0x12,
                                              0x00, 0x01, 0x02, 0x7D, 0xF7};
    const std::vector<std::uint8_t> note = {0x90, 0x3C, 0x64};

    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "--all" : "System Exclusive only");
        const std::string out = path(all ? "alles.syx" : "sysex.syx");
        std::vector<std::string> args = {"receive", "--device", "orvsource", out};
        if (all) args.insert(args.begin() + 1, "--all");
        auto tool = start(args);
        ASSERT_TRUE(eventually([&] { return !watcher.connections(source.portName()).empty(); }))
            << "the tool never connected to the source";
        source.send(first);
        source.send(note);
        source.send(second);
        ASSERT_TRUE(source.waitUntilSent(2s));
        std::vector<std::uint8_t> expected = first;
        if (all) expected.insert(expected.end(), note.begin(), note.end());
        expected.insert(expected.end(), second.begin(), second.end());
        std::vector<std::string> printed = {orvtool::hexLine(first)};
        if (all) printed.push_back(orvtool::hexLine(note));
        printed.push_back(orvtool::hexLine(second));
        EXPECT_TRUE(eventually([&] { return lines(fileText(tool->outPath)) == printed; }, 5s));
        EXPECT_FALSE(std::filesystem::exists(out)) << "the file takes its place only at the end";
        ::kill(tool->pid, SIGINT);
        EXPECT_EQ(tool->finish(), 0) << fileText(tool->errPath);
        EXPECT_EQ(readFile(out), FileBytes(expected.begin(), expected.end()));
        EXPECT_EQ(lines(fileText(tool->outPath)), printed);
    }

    // "-" is standard output: the bytes go there, without the lines.
    {
        auto tool = start({"receive", "--device", "orvsource", "-"});
        ASSERT_TRUE(eventually([&] { return !watcher.connections(source.portName()).empty(); }));
        source.send(first);
        source.send(second);
        ASSERT_TRUE(source.waitUntilSent(2s));
        std::vector<std::uint8_t> expected = first;
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_TRUE(
            eventually([&] { return readFile(tool->outPath).size() == expected.size(); }, 5s))
            << "written when nothing more waits, before the end";
        ::kill(tool->pid, SIGINT);
        EXPECT_EQ(tool->finish(), 0) << fileText(tool->errPath);
        EXPECT_EQ(readFile(tool->outPath), FileBytes(expected.begin(), expected.end()));
        EXPECT_FALSE(std::filesystem::exists(path("-")));
    }

    // The timeout ends a run in which nothing arrives, with an empty but complete file.
    const auto before = std::chrono::steady_clock::now();
    const ToolRun quiet =
        run({"receive", "--device", source.portName(), "--timeout=0.5", path("leer.syx")});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_GE(std::chrono::steady_clock::now() - before, 500ms);
    EXPECT_TRUE(std::filesystem::exists(path("leer.syx")));
    EXPECT_TRUE(readFile(path("leer.syx")).empty());
}

// A hardware port bridged into JACK hands over a long System Exclusive message in parts, with
// clock bytes between them; the file gets it whole.
TEST_F(OrvtoolLive, receive_joins_a_split_message_and_fails_when_the_source_goes_away) {
    auto source = std::make_unique<orvtest::JackSource>("orvsource", "out");
    orvtest::JackCapture watcher("orvwatcher");
    ASSERT_TRUE(source->running() && watcher.running());
    const std::string sourcePort = source->portName();
    auto tool = start({"receive", "--all", "--device", "orvsource", path("teile.syx")});
    ASSERT_TRUE(eventually([&] { return !watcher.connections(sourcePort).empty(); }));
    source->send({0xF0, 0x41, 0x10, 0x42});
    ASSERT_TRUE(source->waitUntilSent(2s));
    std::this_thread::sleep_for(50ms); // the rest comes in a later cycle
    source->send({0xF8});
    source->send({0x12, 0x40, 0x00, 0x7F});
    source->send({0x00, 0x41, 0xF7});
    ASSERT_TRUE(source->waitUntilSent(2s));
    const std::vector<std::uint8_t> expected = {0xF8, 0xF0, 0x41, 0x10, 0x42, 0x12,
                                                0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    EXPECT_TRUE(eventually([&] {
        return lines(fileText(tool->outPath)) ==
               std::vector<std::string>{"F8", "F0 41 10 42 12 40 00 7F 00 41 F7"};
    }));

    source.reset(); // the sound module is switched off
    EXPECT_EQ(tool->finish(), 1) << fileText(tool->errPath);
    const std::string err = fileText(tool->errPath);
    EXPECT_NE(err.find(vanishedDevice), std::string::npos) << err;
    EXPECT_EQ(err.find(vanishedDevice), err.rfind(vanishedDevice)) << "told once: " << err;
    // The whole messages so far are kept when the device goes away.
    EXPECT_EQ(readFile(path("teile.syx")), FileBytes(expected.begin(), expected.end()));
}

// Lengths past 16 bits once made the tool spin without end; over the limit a message is told,
// once, with its size, and what comes after it is still recorded.
TEST_F(OrvtoolLive, receive_takes_long_messages_whole_and_tells_each_one_over_the_limit) {
    orvtest::JackSource source("orvsource", "out");
    orvtest::JackCapture watcher("orvwatcher");
    ASSERT_TRUE(source.running() && watcher.running());
    const auto dump = [](std::size_t size) {
        std::vector<std::uint8_t> bytes(size, 0x33);
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        return bytes;
    };
    // In parts, as a bridged hardware port hands a long message over.
    const auto sendInParts = [&](const std::vector<std::uint8_t>& message) {
        for (std::size_t at = 0; at < message.size(); at += 1000)
            source.send(std::vector<std::uint8_t>(
                message.begin() + at, message.begin() + std::min(message.size(), at + 1000)));
    };
    const std::vector<std::uint8_t> longer = dump(70000);
    const std::vector<std::uint8_t> tooLong = dump(win::MIDI_MAXINPUTMESSAGE + 1);
    const std::vector<std::uint8_t> gsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                               0x00, 0x7F, 0x00, 0x41, 0xF7};
    auto tool = start({"receive", "--device", "orvsource", path("lang.syx")});
    ASSERT_TRUE(eventually([&] { return !watcher.connections(source.portName()).empty(); }));
    sendInParts(longer);
    sendInParts(tooLong);
    source.send(gsReset);
    ASSERT_TRUE(source.waitUntilSent(30s));
    EXPECT_TRUE(eventually([&] { return lines(fileText(tool->outPath)).size() == 2; }, 10s))
        << fileText(tool->errPath);
    ::kill(tool->pid, SIGINT);
    EXPECT_EQ(tool->finish(), 0) << fileText(tool->errPath);
    std::vector<std::uint8_t> expected = longer;
    expected.insert(expected.end(), gsReset.begin(), gsReset.end());
    EXPECT_TRUE(readFile(path("lang.syx")) == FileBytes(expected.begin(), expected.end()));
    const std::string err = fileText(tool->errPath);
    const std::string told = "Eine System-Exclusive-Meldung von 1048577 Bytes ist länger als die "
                             "Grenze von 1 MiB (1048576 Bytes) und wurde verworfen.";
    EXPECT_NE(err.find(told), std::string::npos) << err;
    EXPECT_EQ(err.find(told), err.rfind(told)) << "told once";
    EXPECT_NE(err.find("2 Meldungen aufgenommen."), std::string::npos) << err;
}

// Run on a server of its own (see CMakeLists.txt): the server does not come back.
TEST_F(OrvtoolLive, ServerStop_a_receive_ends_with_the_device_error_when_the_server_is_killed) {
    orvtest::JackSource source("orvsource", "out");
    orvtest::JackCapture watcher("orvwatcher");
    ASSERT_TRUE(source.running() && watcher.running());
    const char* server = std::getenv("ORVTEST_JACKD_PID"); // from with_jackd.sh
    ASSERT_NE(server, nullptr);
    writeFile(path("ende.syx"), FileBytes{0xF0, 0x7E, 0xF7});
    auto tool = start({"receive", "--force", "--device", "orvsource", path("ende.syx")});
    ASSERT_TRUE(eventually([&] { return !watcher.connections(source.portName()).empty(); }));
    ASSERT_EQ(::kill(static_cast<pid_t>(std::atol(server)), SIGKILL), 0) << "no server to stop";
    EXPECT_EQ(tool->finish(), 1) << fileText(tool->errPath); // not a crash, not a hang
    EXPECT_NE(fileText(tool->errPath).find(vanishedDevice), std::string::npos)
        << fileText(tool->errPath);
    EXPECT_EQ(readFile(path("ende.syx")), (FileBytes{0xF0, 0x7E, 0xF7}))
        << "a run that failed before anything arrived leaves the old file as it was";
}

TEST_F(OrvtoolLive, the_mappers_virtual_port_waits_for_a_listener_and_fails_without_one) {
    orvtest::JackCapture capture;
    ASSERT_TRUE(capture.running());
    const std::string hex = "F0 41 10 42 12 40 00 7F 00 41 F7";

    const auto before = std::chrono::steady_clock::now();
    const ToolRun alone = run({"send", "--device", "65535", "--wait", "1", "--hex", hex});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_GE(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_NE(alone.err.find("Warte bis zu 1 s"), std::string::npos) << alone.err;
    EXPECT_NE(alone.err.find("\"orvtool:orvtool\""), std::string::npos) << alone.err;
    EXPECT_NE(alone.err.find("es wurde nichts gesendet"), std::string::npos) << alone.err;

    auto tool = start({"send", "--device=MIDI Mapper", "--hex", hex});
    std::string virtualPort;
    ASSERT_TRUE(eventually([&] {
        for (const std::string& p : capture.ports(true, true))
            if (p.starts_with("orvtool")) virtualPort = p;
        return !virtualPort.empty();
    }));
    std::this_thread::sleep_for(300ms); // it is waiting, and has sent nothing
    EXPECT_TRUE(capture.bytes().empty());
    ASSERT_TRUE(capture.connectFrom(virtualPort));
    EXPECT_EQ(tool->finish(), 0) << fileText(tool->errPath);
    EXPECT_TRUE(capture.waitForBytes(11, 5s));
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(orvtool::parseHexBytes(hex, &expected, &virtualPort));
    EXPECT_EQ(capture.bytes(), expected);
    EXPECT_NE(fileText(tool->errPath).find("Verbunden."), std::string::npos);
}

} // namespace

namespace {

TEST_F(OrvtoolLive, the_ports_of_another_orvtool_are_devices_like_any_other) {
    orvtest::JackCapture capture;
    ASSERT_TRUE(capture.running());
    // Another orvtool holds the mapper's virtual port, waiting for a listener.
    auto other = start({"send", "--device", "65535", "--wait", "20", "--hex", "F0 7E 7F 09 01 F7"});
    std::string virtualPort;
    ASSERT_TRUE(eventually([&] {
        for (const std::string& p : capture.ports(true, true))
            if (p.starts_with("orvtool")) virtualPort = p;
        return !virtualPort.empty();
    }));
    const ToolRun inputs = run({"ports", "--inputs"});
    EXPECT_EQ(inputs.exitCode, 0) << inputs.err;
    EXPECT_NE(idOf(inputs.out, virtualPort), "") << inputs.out;
    ASSERT_TRUE(capture.connectFrom(virtualPort));
    EXPECT_EQ(other->finish(), 0) << fileText(other->errPath);
}

// Run on a server of its own (see CMakeLists.txt), which the test stops with SIGSTOP and always
// resumes before it ends: a client inside jack_client_open must be let finish, never killed.
TEST_F(OrvtoolLive, ServerPause_a_server_that_does_not_answer_counts_as_not_running_after_a_bound) {
    const char* server = std::getenv("ORVTEST_JACKD_PID"); // from with_jackd.sh
    ASSERT_NE(server, nullptr);
    const pid_t jackd = static_cast<pid_t>(std::atol(server));
    ASSERT_EQ(::kill(jackd, SIGSTOP), 0);
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{jackd};

    const auto before = std::chrono::steady_clock::now();
    auto tool = start({"ports"});
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(tool->pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - before < 15s)
        std::this_thread::sleep_for(20ms);
    const auto took = std::chrono::steady_clock::now() - before;
    ::kill(jackd, SIGCONT);
    if (ended == 0) {
        EXPECT_EQ(tool->finish(), 1);
        FAIL() << "orvtool ports waited for the stopped server";
    }
    tool->pid = -1;
    // The software sound module is listed all the same: the list is not empty.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_LT(took, 10s); // the bound of the open (6 s) and the start of the program
    const std::string err = fileText(tool->errPath);
    const std::string told = "Der JACK-Server \"";
    ASSERT_NE(err.find(told), std::string::npos) << err;
    EXPECT_EQ(err.find(told), err.rfind(told)) << "told once: " << err;
    EXPECT_NE(err.find(std::getenv("JACK_DEFAULT_SERVER")), std::string::npos) << err;
    EXPECT_NE(err.find("antwortet nicht"), std::string::npos) << err;

    // The sound module's open waits no second time for the same server, nor tells it twice:
    // the device list's look-up has waited its 6 s already.
    ASSERT_EQ(::kill(jackd, SIGSTOP), 0);
    const auto sendStarted = std::chrono::steady_clock::now();
    auto send = start({"send", "--device", "Orvial GS-Synthesizer", "--audio", "jack", "--hex",
                       "F0 7E 7F 09 01 F7"});
    ended = 0;
    while ((ended = ::waitpid(send->pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - sendStarted < 15s)
        std::this_thread::sleep_for(20ms);
    const auto sendTook = std::chrono::steady_clock::now() - sendStarted;
    ::kill(jackd, SIGCONT);
    if (ended == 0) {
        EXPECT_EQ(send->finish(), 1);
        FAIL() << "orvtool send waited for the stopped server";
    }
    send->pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_LT(sendTook, 9s); // one bound of 6 s, not two
    const std::string sendErr = fileText(send->errPath);
    const std::string waited = "antwortet nicht (";
    ASSERT_NE(sendErr.find(waited), std::string::npos) << sendErr;
    EXPECT_EQ(sendErr.find(waited), sendErr.rfind(waited)) << "told once: " << sendErr;

    // Resumed, the server is found again.
    const ToolRun again = run({"ports"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("MIDI Mapper"), std::string::npos) << again.out;
}

} // namespace
