#include "midi_fixture.h"

#include <kxmidi/midi_output.h>

namespace {

class MidiErrorTest : public MidiFixture {};

TEST_F(MidiErrorTest, shows_the_platform_text_of_a_known_code) {
    for (win::MMRESULT code :
         {win::MMSYSERR_INVALHANDLE, win::MIDIERR_NOTREADY, win::MMSYSERR_NOMEM}) {
        boxes.answer(win::IDOK);
        EXPECT_EQ(midiError(0x0042, code), win::IDOK);
    }
    ASSERT_EQ(boxes.shown().size(), 3u);
    const win::MMRESULT codes[] = {win::MMSYSERR_INVALHANDLE, win::MIDIERR_NOTREADY,
                                   win::MMSYSERR_NOMEM};
    for (int i = 0; i < 3; ++i) {
        const win::testing::ShownBox& box = boxes.shown()[i];
        EXPECT_EQ(box.text, errorText(codes[i]));
        EXPECT_FALSE(box.text.empty());
        EXPECT_EQ(box.caption, "Midi-Fehler");
        EXPECT_EQ(box.style, win::MB_OK | win::MB_ICONEXCLAMATION);
        EXPECT_EQ(box.owner, 0x0042);
    }
}

TEST_F(MidiErrorTest, an_unknown_code_gets_the_general_text) {
    char text[256] = {};
    ASSERT_NE(win::midiOutGetErrorText(9999, text, 255), win::MMSYSERR_NOERROR);
    boxes.answer(win::IDOK);
    EXPECT_EQ(midiError(0, 9999), win::IDOK);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Unbekannter Midi-Fehler.");
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Fehler");
}

} // namespace
