#include "editor_state.h"

#include <gtest/gtest.h>

using namespace orvgs;
using namespace orvialst;

namespace {

class EditorStateTest : public ::testing::Test {
  protected:
    void SetUp() override { editor = EditorState{}; }
    void TearDown() override { editor = EditorState{}; }
};

TEST_F(EditorStateTest, starts_saved_with_nothing_open) {
    EXPECT_EQ(editor.listSaved, 1);
    EXPECT_EQ(editor.entryList, nullptr);
    EXPECT_EQ(editor.midiOut, 0);
}

TEST_F(EditorStateTest, message_selection_is_a_signed_field_in_bits_6_and_7) {
    struct Case {
        int selection;
        std::uint8_t filter;
    };
    // The kind bits stay as they were whatever the selection.
    for (const Case c : {Case{sysexOnly, 0xE5}, Case{controllersOnly, 0x65},
                         Case{bothMessages, 0x25}, Case{-2, 0xA5}}) {
        editor.kindFilter = 0x25;
        setMessageSelection(c.selection);
        EXPECT_EQ(editor.kindFilter, c.filter) << c.selection;
        EXPECT_EQ(messageSelection(), c.selection);
    }
    editor.kindFilter = 0xC0;
    EXPECT_EQ(messageSelection(), sysexOnly);
}

TEST_F(EditorStateTest, destination_is_a_signed_field_in_bits_0_and_1) {
    struct Case {
        int destination;
        std::uint8_t mode;
    };
    // midiFileFormat and largeLayout (bits 2, 3) stay as they were.
    for (const Case c :
         {Case{toSysexFile, 0x0F}, Case{toDevice, 0x0D}, Case{toMidiFileTrack, 0x0C}}) {
        editor.outputMode = 0x0E;
        setDestination(c.destination);
        EXPECT_EQ(editor.outputMode, c.mode) << c.destination;
        EXPECT_EQ(destination(), c.destination);
        EXPECT_TRUE(midiFileFormat());
        EXPECT_TRUE(largeLayout());
    }
}

TEST_F(EditorStateTest, format_and_layout_flags_are_bits_2_and_3) {
    editor.outputMode = 0x03;
    setMidiFileFormat(true);
    EXPECT_EQ(editor.outputMode, 0x07);
    setLargeLayout(true);
    EXPECT_EQ(editor.outputMode, 0x0F);
    setMidiFileFormat(false);
    EXPECT_EQ(editor.outputMode, 0x0B);
    EXPECT_FALSE(midiFileFormat());
    EXPECT_TRUE(largeLayout());
    EXPECT_EQ(destination(), toSysexFile);
}

TEST_F(EditorStateTest, a_kind_is_included_by_its_bit_and_no_other_kind_ever) {
    editor.kindFilter = 0xFF;
    EXPECT_FALSE(kindIncluded(99));
    EXPECT_FALSE(kindIncluded(106));
    EXPECT_FALSE(kindIncluded(kindBlank));
    editor.kindFilter = 0x00;
    includeKind(kindDrum, true);
    includeKind(kindChorus, true);
    EXPECT_EQ(editor.kindFilter, 0x22);
    for (int kind = kindChannel; kind <= kindChorus; ++kind) {
        EXPECT_EQ(kindIncluded(kind), kind == kindDrum || kind == kindChorus) << kind;
    }
    includeKind(kindDrum, false);
    EXPECT_EQ(editor.kindFilter, 0x20);
    includeKind(106, true);
    EXPECT_EQ(editor.kindFilter, 0x20);
}

} // namespace
