#include "midi_fixture.h"

#include <kxmidi/midi_input.h>

#include <algorithm>
#include <cstring>

namespace {

class MidiInputTest : public MidiFixture {
  protected:
    void SetUp() override {
        midi.setup().inputs.push_back({"Keyboard"});
        MidiFixture::SetUp();
        ASSERT_EQ(win::midiInOpen(&hIn, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
        midi.clear();
    }
    void TearDown() override {
        win::midiInClose(hIn);
        MidiFixture::TearDown();
    }
    std::vector<win::BYTE> receive(win::UINT room = 64) {
        std::vector<signed char> buffer(room, 0x5A);
        const win::UINT n = midiReceiveSX(0, hIn, buffer.data(), room);
        if (n > room) return {};
        return std::vector<win::BYTE>(buffer.begin(), buffer.begin() + n);
    }
    win::HMIDIIN hIn = 0;
};

TEST_F(MidiInputTest, receive_hands_over_each_arrived_message_once_in_arrival_order) {
    const std::vector<win::BYTE> sysex = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                          0x00, 0x7F, 0x00, 0x41, 0xF7};
    EXPECT_TRUE(receive().empty()) << "nothing has arrived yet";
    midi.arrive(0, sysex);
    midi.arrive(0, {0x90, 0x3C, 0x64});
    EXPECT_EQ(receive(), sysex);
    EXPECT_EQ(receive(), (std::vector<win::BYTE>{0x90, 0x3C, 0x64}));
    EXPECT_TRUE(receive().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MidiInputTest, a_message_too_long_for_the_buffer_waits_and_its_length_is_told) {
    const std::vector<win::BYTE> sysex = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                          0x00, 0x7F, 0x00, 0x41, 0xF7};
    midi.arrive(0, sysex);
    signed char small[4];
    std::memset(small, 0x5A, sizeof small);
    EXPECT_EQ(midiReceiveSX(0, hIn, small, sizeof small), sysex.size());
    for (signed char b : small)
        EXPECT_EQ(b, 0x5A) << "nothing may be copied into a buffer that is too small";
    EXPECT_EQ(receive(11), sysex);
}

// Lengths past 16 bits: the UINT result once told 70 000 bytes as 4 464, and a caller making room
// for that never got the message nor anything behind it.
TEST_F(MidiInputTest, a_message_longer_than_sixteen_bits_count_is_taken_whole_by_the_long_call) {
    std::vector<win::BYTE> dump(70000, 0x12);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    const std::vector<win::BYTE> note = {0x90, 0x3C, 0x64};
    midi.arrive(0, dump);
    midi.arrive(0, note);

    std::vector<signed char> small(4096);
    EXPECT_EQ(midiReceiveLongSX(0, hIn, small.data(), 4096), dump.size()) << "its true length";
    std::vector<signed char> room(dump.size(), 0);
    ASSERT_EQ(midiReceiveLongSX(0, hIn, room.data(), static_cast<win::DWORD>(room.size())),
              dump.size());
    EXPECT_TRUE(std::equal(dump.begin(), dump.end(), room.begin(), [](win::BYTE a, signed char b) {
        return a == static_cast<win::BYTE>(b);
    }));
    EXPECT_EQ(receive(), note);

    // The 16-bit call cannot count it: it is dropped there, and what follows still comes.
    midi.arrive(0, dump);
    midi.arrive(0, note);
    std::vector<signed char> most(0xFFFF, 0x5A);
    EXPECT_EQ(midiReceiveSX(0, hIn, most.data(), 0xFFFF), 0u);
    EXPECT_TRUE(std::all_of(most.begin(), most.end(), [](signed char b) { return b == 0x5A; }));
    EXPECT_EQ(receive(), note);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MidiInputTest, a_message_over_the_input_limit_is_dropped_and_its_size_kept_for_the_caller) {
    std::vector<win::BYTE> limit(win::MIDI_MAXINPUTMESSAGE, 0x01);
    limit.front() = 0xF0;
    limit.back() = 0xF7;
    std::vector<win::BYTE> over = limit;
    over.insert(over.begin() + 1, 0x02);
    midi.arrive(0, over);
    midi.arrive(0, limit);
    win::DWORD size = 0;
    ASSERT_EQ(win::midiInGetDropped(hIn, &size), win::MMSYSERR_NOERROR);
    EXPECT_EQ(size, over.size());
    ASSERT_EQ(win::midiInGetDropped(hIn, &size), win::MMSYSERR_NOERROR);
    EXPECT_EQ(size, 0u) << "each dropped message is told once";
    std::vector<signed char> room(limit.size());
    EXPECT_EQ(midiReceiveLongSX(0, hIn, room.data(), static_cast<win::DWORD>(room.size())),
              limit.size())
        << "a message of exactly the limit is kept";
}

TEST_F(MidiInputTest, no_device_gives_nothing_and_a_bad_handle_is_told_as_a_midi_error) {
    signed char buffer[8];
    EXPECT_EQ(midiReceiveSX(0, 0, buffer, sizeof buffer), 0u);
    EXPECT_TRUE(boxes.shown().empty());

    boxes.answer(win::IDOK);
    EXPECT_EQ(midiReceiveSX(0x0042, 0x0777, buffer, sizeof buffer), 0u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Fehler");
    EXPECT_EQ(boxes.shown()[0].text, errorText(win::MMSYSERR_INVALHANDLE));
}

TEST_F(MidiInputTest, thru_does_nothing_whatever_its_arguments) {
    MIDITHRU(0x0007, 0x3C3, 0, 0x007F3C90, 0);
    MIDITHRU(0, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_TRUE(midi.calls().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
