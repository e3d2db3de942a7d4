// orvtool send over a real transport: a JACK client standing in for the card receives exactly
// the bytes a live send of the same list makes, the .syx export's messages first.
#include "gs_encoder.h"
#include "jack_capture.h"
#include "orvtool_fixture.h"

#include <win/mmsystem.h>
#include <win/testing.h>

#include <algorithm>
#include <chrono>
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

TEST_F(OrvtoolLive, an_unknown_device_name_is_a_wrong_call) {
    const std::string in = writeFixture();
    const ToolRun r = run({"send", "--device", "gibt-es-nicht:in", in});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Kein MIDI-Ausgabegerät heißt"), std::string::npos);
}

} // namespace
