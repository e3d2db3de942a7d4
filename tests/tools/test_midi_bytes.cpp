// Raw bytes for orvtool send: hex text and the check that only whole MIDI messages go out.
#include "midi_bytes.h"

#include <gtest/gtest.h>

using namespace orvtool;

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MidiBytes, hex_text_becomes_bytes_in_the_usual_spellings) {
    const struct {
        const char* text;
        Bytes bytes;
    } cases[] = {
        {"F0 41 10 42 12 40 00 7F 00 41 F7",
         {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}},
        {"f0411042 f7", {0xF0, 0x41, 0x10, 0x42, 0xF7}},
        {"0x90,0x3c, 7", {0x90, 0x3C, 0x07}},
        {"  ", {}},
    };
    for (const auto& c : cases) {
        Bytes bytes;
        std::string error;
        EXPECT_TRUE(parseHexBytes(c.text, &bytes, &error)) << c.text << ": " << error;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
    for (const char* bad : {"F0 4G", "F0 123", "F0 -1", "F0 0x"}) {
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(parseHexBytes(bad, &bytes, &error)) << bad;
        EXPECT_NE(error.find("Zeichen 4"), std::string::npos) << bad << ": " << error;
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(MidiBytes, a_stream_is_cut_into_whole_messages) {
    const Bytes gsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    Bytes stream = gsReset;
    for (std::uint8_t b : {0xB0, 0x65, 0x00, 0xC3, 0x05, 0xF6, 0xF0, 0x7E, 0xF7})
        stream.push_back(b);
    std::vector<MidiMessage> messages;
    std::string error;
    ASSERT_TRUE(splitMidiBytes(stream, &messages, &error)) << error;
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0], gsReset);
    EXPECT_EQ(messages[1], (Bytes{0xB0, 0x65, 0x00}));
    EXPECT_EQ(messages[2], (Bytes{0xC3, 0x05}));
    EXPECT_EQ(messages[3], (Bytes{0xF6}));
    EXPECT_EQ(messages[4], (Bytes{0xF0, 0x7E, 0xF7}));
    EXPECT_EQ(hexLine(messages[0]), "F0 41 10 42 12 40 00 7F 00 41 F7");
}

TEST(MidiBytes, faults_are_named_by_the_byte_where_they_are_and_leave_no_messages) {
    const struct {
        Bytes bytes;
        const char* told;
    } cases[] = {
        {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x90, 0x00, 0x41, 0xF7},
         "Byte 8 (90H): in der System-Exclusive-Meldung ab Byte 1 steht ein Statusbyte vor dem "
         "F7H."},
        {{0xB0, 0x07, 0x64, 0xF0, 0x41, 0x10},
         "Byte 4 (F0H): die System-Exclusive-Meldung endet nicht mit F7H."},
        {{0xF0, 0x41, 0xF8, 0xF7}, "Byte 3 (F8H)"}, // no real-time bytes inside a block
        {{0x90, 0x3C, 0x90, 0x3C, 0x00},
         "Byte 3 (90H): Datenbyte (00H bis 7FH) der Meldung ab Byte 1 erwartet."},
        {{0x90, 0x3C, 0x40, 0x3E, 0x40}, "Byte 4 (3EH): ein Datenbyte ohne Statusbyte davor."},
        {{0xC0}, "Byte 1 (C0H): der Meldung fehlen Datenbytes (1 erwartet)."},
        {{0xF7}, "Byte 1 (F7H): F7H ohne F0H davor."},
        {{0xF4}, "Byte 1 (F4H): dieses Statusbyte beginnt hier keine Meldung."},
    };
    for (const auto& c : cases) {
        std::vector<MidiMessage> messages;
        std::string error;
        EXPECT_FALSE(splitMidiBytes(c.bytes, &messages, &error)) << c.told;
        EXPECT_TRUE(error.starts_with(c.told)) << error;
        EXPECT_TRUE(messages.empty());
    }
}

} // namespace
