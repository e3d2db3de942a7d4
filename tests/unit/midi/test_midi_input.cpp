#include "midi_fixture.h"

#include <kxmidi/midi_input.h>

#include <cstring>

namespace {

class MidiInputTest : public MidiFixture {};

TEST_F(MidiInputTest, receive_and_thru_entries_do_nothing_whatever_their_arguments) {
    signed char buffer[32];
    std::memset(buffer, 0x5A, sizeof buffer);
    midiReceiveSX(0x0042, 0x0007, buffer, sizeof buffer);
    midiReceiveSX(0, 0, nullptr, 0xFFFF);
    MIDITHRU(0x0007, 0x3C3, 0, 0x007F3C90, 0);
    MIDITHRU(0, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    for (signed char b : buffer)
        EXPECT_EQ(b, 0x5A);
    EXPECT_TRUE(midi.calls().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
