#include "midi_fixture.h"

#include <kxmidi/midi_output.h>

#include <chrono>
#include <thread>

namespace {

using Bytes = std::vector<win::BYTE>;

class MidiSendTest : public MidiFixture {};

constexpr win::HWND owner = 0x0042;

TEST_F(MidiSendTest, without_an_output_it_tells_the_user_and_returns_0) {
    boxes.answer(win::IDOK);
    EXPECT_EQ(midiSend(owner, 0, 0x90, 60, 100), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const win::testing::ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.text, "Es ist kein Midi-Ausgabegerät ausgewählt worden.");
    EXPECT_EQ(box.caption, "Midi-Fehler");
    EXPECT_EQ(box.style, win::MB_OK | win::MB_ICONEXCLAMATION);
    EXPECT_EQ(box.owner, owner);
    EXPECT_TRUE(midi.calls().empty());
}

TEST_F(MidiSendTest, passes_the_three_bytes_unchanged) {
    struct Case {
        win::BYTE status, data1, data2;
    };
    // Three-byte messages: the port itself sends a shorter message's own bytes only. No range
    // check is made here, so data bytes of 80H and more pass as well.
    for (const Case c : {Case{0xB3, 0x07, 0x64}, Case{0x90, 0x3C, 0x7F}, Case{0xE5, 0x00, 0x40},
                         Case{0xAF, 0x80, 0xFF}}) {
        midi.clear();
        EXPECT_EQ(midiSend(owner, hOut, c.status, c.data1, c.data2), 0);
        EXPECT_EQ(midi.sentBytes(), (Bytes{c.status, c.data1, c.data2}));
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MidiSendTest, a_device_error_is_reported_once_and_returned) {
    midi.setup().shortMsgError = win::MIDIERR_NOTREADY;
    boxes.answer(win::IDOK);
    EXPECT_EQ(midiSend(owner, hOut, 0xB0, 7, 100), win::MIDIERR_NOTREADY);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, errorText(win::MIDIERR_NOTREADY));
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Fehler");
    EXPECT_EQ(boxes.shown()[0].owner, owner);
}

class MidiSendSXTest : public MidiFixture {
  protected:
    win::UINT send(const Bytes& bytes) {
        return midiSendSX(owner, hOut, reinterpret_cast<const signed char*>(bytes.data()),
                          static_cast<win::UINT>(bytes.size()));
    }
    const Bytes gsReset{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
};

TEST_F(MidiSendSXTest, sends_the_block_whole_and_returns_its_length) {
    EXPECT_EQ(send(gsReset), gsReset.size());
    EXPECT_EQ(callNames(), (std::vector<std::string>{"prepare", "long", "unprepare"}));
    EXPECT_EQ(midi.sentBytes(), gsReset);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MidiSendSXTest, without_an_output_it_tells_the_user_and_sends_nothing) {
    boxes.answer(win::IDOK);
    EXPECT_EQ(midiSendSX(owner, 0, reinterpret_cast<const signed char*>(gsReset.data()), 11), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Es ist kein Midi-Ausgabegerät ausgewählt worden.");
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Fehler");
    EXPECT_EQ(boxes.shown()[0].style, win::MB_OK | win::MB_ICONEXCLAMATION);
    EXPECT_TRUE(midi.calls().empty());
}

TEST_F(MidiSendSXTest, waits_while_the_device_is_still_playing) {
    for (int stillPlaying : {0, 1, 5, 40}) {
        SCOPED_TRACE(stillPlaying);
        midi.clear();
        midi.setup().stillPlayingAnswers = stillPlaying;
        EXPECT_EQ(send(gsReset), gsReset.size());
        const auto unprepares = calls("unprepare");
        ASSERT_EQ(unprepares.size(), static_cast<std::size_t>(stillPlaying + 1));
        for (int i = 0; i < stillPlaying; ++i)
            EXPECT_EQ(unprepares[i].result, win::MIDIERR_STILLPLAYING);
        EXPECT_EQ(unprepares.back().result, win::MMSYSERR_NOERROR);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MidiSendSXTest, any_other_answer_ends_the_wait_unreported_and_still_succeeds) {
    midi.setup().stillPlayingAnswers = 2;
    midi.setup().unprepareFinalAnswer = win::MMSYSERR_INVALHANDLE;
    EXPECT_EQ(send(gsReset), gsReset.size());
    const auto unprepares = calls("unprepare");
    ASSERT_EQ(unprepares.size(), 3u);
    EXPECT_EQ(unprepares.back().result, win::MMSYSERR_INVALHANDLE);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(win::testing::liveGlobalBlocks(), blocksBefore);
    // The device refused to let go of the header; that is its own state, not ours to undo.
    headersLeftByDevice = 1;
}

TEST_F(MidiSendSXTest, a_device_error_is_reported_once_and_leaves_nothing_behind) {
    struct Case {
        const char* what;
        win::MMRESULT win::testing::FakeMidiSetup::*error;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"prepare fails", &win::testing::FakeMidiSetup::prepareError, {"prepare"}},
        {"long message fails",
         &win::testing::FakeMidiSetup::longMsgError,
         {"prepare", "long", "unprepare"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        midi.clear();
        boxes.clear();
        midi.setup().*c.error = win::MIDIERR_NOTREADY;
        boxes.answer(win::IDOK);
        EXPECT_EQ(send(gsReset), 0);
        EXPECT_EQ(callNames(), c.calls);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, errorText(win::MIDIERR_NOTREADY));
        EXPECT_EQ(boxes.shown()[0].caption, "Midi-Fehler");
        EXPECT_EQ(boxes.shown()[0].owner, owner);
        EXPECT_EQ(win::testing::liveGlobalBlocks(), blocksBefore);
        EXPECT_EQ(midi.preparedHeaders(), 0);
        midi.setup().*c.error = win::MMSYSERR_NOERROR;
    }
}

// A device that went away fails every message still to come; a settings list would otherwise
// put up a box for each of its messages.
TEST_F(MidiSendSXTest, a_vanished_device_is_told_once_per_open_of_the_output) {
    midi.setup().shortMsgError = win::MIDIERR_NODEVICE;
    midi.setup().longMsgError = win::MIDIERR_NODEVICE;
    boxes.answer(win::IDOK);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(send(gsReset), 0u);
        EXPECT_EQ(midiSend(owner, hOut, 0xB0, 7, 100), win::MIDIERR_NODEVICE);
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, errorText(win::MIDIERR_NODEVICE));
    EXPECT_EQ(boxes.shown()[0].owner, owner);
    EXPECT_EQ(midi.preparedHeaders(), 0);

    // Any other error is still told every time.
    midi.setup().shortMsgError = win::MIDIERR_NOTREADY;
    boxes.answer(win::IDOK);
    EXPECT_EQ(midiSend(owner, hOut, 0xB0, 7, 100), win::MIDIERR_NOTREADY);
    EXPECT_EQ(boxes.shown().size(), 2u);

    // Opened anew, the output tells it again, once; so does the output opened beside it.
    midi.setup().shortMsgError = win::MIDIERR_NODEVICE;
    ASSERT_EQ(win::midiOutClose(hOut), win::MMSYSERR_NOERROR);
    ASSERT_EQ(win::midiOutOpen(&hOut, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
    win::HMIDIOUT second = 0;
    ASSERT_EQ(win::midiOutOpen(&second, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
    boxes.answer(win::IDOK);
    boxes.answer(win::IDOK);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(send(gsReset), 0u);
        EXPECT_EQ(midiSend(owner, second, 0x90, 60, 100), win::MIDIERR_NODEVICE);
    }
    EXPECT_EQ(boxes.shown().size(), 4u);
    win::midiOutClose(second);
}

// An output the keyboard keeps open between sends: the user trying again later is told again,
// while the messages of one send, coming within moments of each other, are told once.
TEST_F(MidiSendTest, a_vanished_device_is_told_again_for_a_later_send_on_the_same_open) {
    midi.setup().shortMsgError = win::MIDIERR_NODEVICE;
    boxes.answer(win::IDOK);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(midiSend(owner, hOut, 0xB0, 7, 100), win::MIDIERR_NODEVICE);
    ASSERT_EQ(boxes.shown().size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    boxes.answer(win::IDOK);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(midiSend(owner, hOut, 0xB0, 7, 100), win::MIDIERR_NODEVICE);
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(MidiSendTest, a_handle_value_given_out_again_is_a_new_open_and_told_again) {
    midi.setup().shortMsgError = win::MIDIERR_NODEVICE;
    boxes.answer(win::IDOK);
    EXPECT_EQ(midiSend(owner, hOut, 0xB0, 7, 100), win::MIDIERR_NODEVICE);
    EXPECT_EQ(midiSend(owner, hOut, 0xB0, 7, 100), win::MIDIERR_NODEVICE);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Handle values come back once the table has gone round.
    const win::HMIDIOUT told = hOut;
    bool again = false;
    for (int i = 0; i < 0x10000 && !again; ++i) {
        ASSERT_EQ(win::midiOutClose(hOut), win::MMSYSERR_NOERROR);
        ASSERT_EQ(win::midiOutOpen(&hOut, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
        again = hOut == told;
        midi.clear();
    }
    ASSERT_TRUE(again) << "the handle value never came back";
    boxes.answer(win::IDOK);
    EXPECT_EQ(midiSend(owner, hOut, 0xB0, 7, 100), win::MIDIERR_NODEVICE);
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(MidiSendSXTest, without_memory_it_sends_nothing_and_returns_0) {
    win::testing::failNextGlobalAllocs(1);
    EXPECT_EQ(send(gsReset), 0);
    EXPECT_TRUE(midi.calls().empty());
    EXPECT_TRUE(boxes.shown().empty());
    // The memory is back: the next block goes out.
    EXPECT_EQ(send(gsReset), gsReset.size());
}

TEST_F(MidiSendSXTest, an_empty_or_missing_block_sends_nothing) {
    EXPECT_EQ(midiSendSX(owner, hOut, nullptr, 11), 0);
    EXPECT_EQ(midiSendSX(owner, hOut, reinterpret_cast<const signed char*>(gsReset.data()), 0), 0);
    EXPECT_TRUE(midi.calls().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
