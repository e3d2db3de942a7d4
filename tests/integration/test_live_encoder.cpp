// The setup editor's send path over a real transport: the encoder hands every message of a list
// of all six kinds to the output, and a JACK client standing in for the card receives exactly
// those bytes, in order.
#include "editor_state.h"
#include "entry_list.h"
#include "gs_encoder.h"
#include "jack_capture.h"
#include "largest_list.h"
#include "output_named.h"
#include "output_sink.h"

#include <win/mmsystem.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orvgs;
using namespace orvialst;

using namespace win;
using namespace std::chrono_literals;

namespace {

using orvtest::outputNamed;

// What the encoder sends for the list, taken from the test back-end.
std::vector<BYTE> expectedBytes(const SettingEntry* list) {
    win::testing::FakeMidi fake({{{"Karte"}}});
    HMIDIOUT out = 0;
    EXPECT_EQ(midiOutOpen(&out, 0, 0, 0, 0), 0u);
    editor.midiOut = out;
    encodeEntries(list, orvtest::LiveDestination(editor.mainWindow, out), currentSelection());
    midiOutClose(out);
    editor.midiOut = 0;
    return fake.sentBytes();
}

TEST(LiveEncoder, a_list_of_every_kind_arrives_at_the_card_byte_for_byte) {
    editor = EditorState{};
    editor.kindFilter = allKinds;
    setMessageSelection(bothMessages);
    setDestination(toDevice);
    SettingEntry* list = buildLargestList();
    const std::vector<BYTE> expected = expectedBytes(list);
    ASSERT_GT(expected.size(), 4000u);

    orvtest::JackCapture card;
    ASSERT_TRUE(card.running());
    const auto id = outputNamed(card.portName());
    ASSERT_TRUE(id.has_value()) << "no device for " << card.portName();
    HMIDIOUT out = 0;
    ASSERT_EQ(midiOutOpen(&out, *id, 0, 0, 0), 0u);
    editor.midiOut = out;
    win::testing::BoxScript boxes; // any error box would be unexpected
    const UINT total =
        encodeEntries(list, orvtest::LiveDestination(editor.mainWindow, out), currentSelection());
    EXPECT_EQ(midiOutClose(out), 0u);
    editor.midiOut = 0;

    EXPECT_TRUE(card.waitForBytes(expected.size(), 5s));
    EXPECT_EQ(card.bytes(), expected);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_GT(total, 0u);
    freeList(list);
}

// Run on a server of its own (see CMakeLists.txt): the server does not come back.
TEST(LiveEncoder, ServerStop_the_editors_send_tells_the_vanished_device_and_goes_on) {
    editor = EditorState{};
    editor.kindFilter = allKinds;
    setMessageSelection(bothMessages);
    setDestination(toDevice);
    SettingEntry* list = buildLargestList();
    const char* server = std::getenv("ORVTEST_JACKD_PID"); // from with_jackd.sh
    ASSERT_NE(server, nullptr);

    orvtest::JackCapture card;
    ASSERT_TRUE(card.running());
    // Its name is taken while the server is there: the capture has none once it has gone.
    const std::string cardName = card.portName();
    const auto id = outputNamed(cardName);
    ASSERT_TRUE(id.has_value());
    HMIDIOUT out = 0;
    ASSERT_EQ(midiOutOpen(&out, *id, 0, 0, 0), 0u);
    editor.midiOut = out;
    win::testing::BoxScript boxes; // the vanished device is told once, answered OK
    std::thread stopper([&] {
        card.waitForBytes(200, 5s);
        std::this_thread::sleep_for(500ms);
        ::kill(static_cast<pid_t>(std::atol(server)), SIGKILL);
    });
    encodeEntries(list, orvtest::LiveDestination(editor.mainWindow, out), currentSelection());
    stopper.join();

    ASSERT_EQ(boxes.shown().size(), 1u) << "the failure is told once for the whole send";
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Fehler");
    EXPECT_EQ(boxes.shown()[0].text.rfind("Das Midi-Gerät ist nicht mehr vorhanden.", 0), 0u)
        << boxes.shown()[0].text;
    // The output closes, and the next open of the device is an error, not a crash.
    EXPECT_EQ(midiOutClose(out), 0u);
    editor.midiOut = 0;
    HMIDIOUT again = 0;
    EXPECT_NE(midiOutOpen(&again, *id, 0, 0, 0), 0u);
    EXPECT_EQ(again, 0);
    // Looking for devices again, as the device dialog does, finds none of the server's.
    const UINT devices = midiOutGetNumDevs();
    for (UINT i = 0; i < devices; ++i) {
        MIDIOUTCAPS caps;
        ASSERT_EQ(midiOutGetDevCaps(i, &caps, sizeof caps), 0u);
        EXPECT_NE(std::string(caps.szPname), cardName);
    }
    EXPECT_EQ(listLength(list), 82) << "the list is left as it was";

    // A server started again serves a later send, to the device chosen then.
    const pid_t restarted = ::fork();
    if (restarted == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execlp("jackd", "jackd", "--no-realtime", "-n", std::getenv("JACK_DEFAULT_SERVER"), "-d",
                 "dummy", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    struct StopAtEnd { // also when an assertion ends the test early
        pid_t server;
        ~StopAtEnd() {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
    } stop{restarted};
    std::optional<UINT> later;
    {
        std::unique_ptr<orvtest::JackCapture> module;
        for (int i = 0; i < 100 && !later; ++i) {
            std::this_thread::sleep_for(100ms);
            if (!module || !module->running())
                module = std::make_unique<orvtest::JackCapture>("orvlater");
            if (module->running()) later = outputNamed(module->portName());
        }
        EXPECT_TRUE(later.has_value()) << "no device on the server started again";
        if (later) {
            ASSERT_EQ(midiOutOpen(&again, *later, 0, 0, 0), 0u);
            EXPECT_EQ(midiOutShortMsg(again, 0x00403C90), 0u);
            EXPECT_EQ(midiOutClose(again), 0u);
            EXPECT_TRUE(module->waitForBytes(3, 5s));
            EXPECT_EQ(module->bytes(), (std::vector<std::uint8_t>{0x90, 0x3C, 0x40}));
        }
    }
    freeList(list);
}

} // namespace
