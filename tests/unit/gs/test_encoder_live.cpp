// The live destination: every message goes at once to KXMIDI, in encoder order, with the same
// bytes a file would hold.
#include "encoder_fixture.h"
#include "entries.h"
#include "largest_list.h"
#include "output_sink.h"

#include <win/mmsystem.h>
#include <win/testing.h>
#include <win/user.h>

using namespace orvgs;

namespace {

using namespace slot;
using win::testing::BoxScript;
using win::testing::FakeMidi;
using win::testing::FakeMidiSetup;

FakeMidiSetup oneCard() {
    FakeMidiSetup setup;
    setup.outputs.push_back({"Roland Audio Producer VAV-10"});
    return setup;
}

// The messages the device got, in order: "long" blocks and "short" messages.
std::vector<Bytes> sentMessages(const FakeMidi& midi) {
    std::vector<Bytes> out;
    for (const win::testing::MidiCall& call : midi.calls()) {
        if ((call.call == "long" || call.call == "short") && call.result == win::MMSYSERR_NOERROR) {
            out.push_back(call.bytes);
        }
    }
    return out;
}

class LiveEncoderTest : public EncoderFixture {
  protected:
    void SetUp() override {
        EncoderFixture::SetUp();
        ASSERT_EQ(win::midiOutOpen(&out, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
        ASSERT_NE(out, 0);
        midi.clear();
    }
    void TearDown() override {
        if (out != 0) win::midiOutClose(out);
        EncoderFixture::TearDown();
    }

    win::UINT sendLive(const SettingEntry* list) {
        return encodeEntries(list, orvtest::LiveDestination(owner, out), {bothMessages, allKinds});
    }

    FakeMidi midi{oneCard()};
    win::HMIDIOUT out = 0;
    win::HWND owner = 0; // the boxes' owner the encoder is handed
};

TEST_F(LiveEncoderTest, the_device_gets_exactly_what_the_files_hold) {
    SettingEntry* largest = buildLargestList();
    const std::vector<Bytes> track =
        trackEvents(encode(largest, toMidiFileTrack, bothMessages).bytes);
    const std::vector<Bytes> raw = sysexMessages(encode(largest, toSysexFile, sysexOnly).bytes);

    BoxScript boxes;
    const win::UINT total = sendLive(largest);
    EXPECT_TRUE(boxes.shown().empty());
    const std::vector<Bytes> sent = sentMessages(midi);
    EXPECT_EQ(sent, track);
    // Live, the total counts the System Exclusive bytes only: a sent controller counts 0.
    win::UINT sysexBytes = 0;
    for (const Bytes& m : raw)
        sysexBytes = static_cast<win::UINT>(sysexBytes + m.size());
    EXPECT_EQ(total, sysexBytes);
    EXPECT_EQ(std::vector<Bytes>(sent.begin(), sent.begin() + static_cast<long>(raw.size())), raw);
    EXPECT_EQ(midi.preparedHeaders(), 0);
    freeList(largest);
}

TEST_F(LiveEncoderTest, without_an_open_output_each_message_is_refused_and_the_rest_still_tried) {
    win::midiOutClose(out);
    out = 0;
    midi.clear();
    // one System Exclusive message and three controllers
    const EntryChain list{
        entry(kindChannel, {{channel, 4}, {cafTvfCutoff, 1}, {pitchBendRange, 2}})};
    BoxScript boxes;
    for (int i = 0; i < 4; ++i)
        boxes.answer(win::IDOK);
    EXPECT_EQ(sendLive(list.head()), 0);
    ASSERT_EQ(boxes.shown().size(), 4u);
    for (const win::testing::ShownBox& box : boxes.shown()) {
        EXPECT_EQ(box.text, "Es ist kein Midi-Ausgabegerät ausgewählt worden.");
        EXPECT_EQ(box.caption, "Midi-Fehler");
        EXPECT_EQ(box.owner, owner);
    }
    EXPECT_TRUE(boxes.unexpected().empty());
    EXPECT_TRUE(sentMessages(midi).empty());
}

TEST_F(LiveEncoderTest, a_failing_block_is_reported_and_the_controllers_still_go_out) {
    midi.setup().longMsgError = win::MIDIERR_NOTREADY;
    const EntryChain list{
        entry(kindChannel, {{channel, 4}, {cafTvfCutoff, 1}, {modLfoRate, 2}, {coarseTune, 64}})};
    BoxScript boxes;
    boxes.answer(win::IDOK);
    boxes.answer(win::IDOK);
    EXPECT_EQ(sendLive(list.head()), 0);
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.unexpected().empty());
    EXPECT_EQ(sentMessages(midi),
              (std::vector<Bytes>{{0xB3, 0x65, 0x00}, {0xB3, 0x64, 0x02}, {0xB3, 0x06, 0x40}}));
    EXPECT_EQ(midi.preparedHeaders(), 0);
}

TEST_F(LiveEncoderTest, a_device_that_went_away_is_told_once_per_send_and_again_after_reopening) {
    SettingEntry* largest = buildLargestList();
    midi.setup().shortMsgError = win::MIDIERR_NODEVICE;
    midi.setup().longMsgError = win::MIDIERR_NODEVICE;
    BoxScript boxes;
    boxes.answer(win::IDOK);
    sendLive(largest);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text.rfind("Das Midi-Gerät ist nicht mehr vorhanden.", 0), 0u)
        << boxes.shown()[0].text;
    EXPECT_EQ(boxes.shown()[0].owner, owner);
    // Every message was still tried, each failing: nothing was cut short by the silence.
    std::size_t tried = 0;
    for (const win::testing::MidiCall& call : midi.calls())
        if (call.call == "short" || call.call == "long") {
            ++tried;
            EXPECT_EQ(call.result, win::MIDIERR_NODEVICE);
        }
    EXPECT_GT(tried, 1000u);
    EXPECT_EQ(midi.preparedHeaders(), 0);

    // The user chose the device again: its vanishing is news once more.
    ASSERT_EQ(win::midiOutClose(out), win::MMSYSERR_NOERROR);
    ASSERT_EQ(win::midiOutOpen(&out, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
    boxes.answer(win::IDOK);
    sendLive(largest);
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.unexpected().empty());
    freeList(largest);
}

} // namespace
