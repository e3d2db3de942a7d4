#include "midi_fixture.h"

#include <kxmidi/midi_input.h>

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
