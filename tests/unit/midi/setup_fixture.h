// Device set-up under test: a fake device table, message boxes answered from a script, the
// caller's handle variables and record, and a window that owns the boxes and dialogs.
#pragma once

#include <kxmidi/midi_setup.h>

#include <win/mmsystem.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace setup_test {

inline const std::string card = "Roland Audio Producer VAV-10";
inline const std::string mpu = "Roland MPU-401";

inline win::testing::FakeMidiDevice device(const std::string& name,
                                           win::MMRESULT openError = win::MMSYSERR_NOERROR) {
    win::testing::FakeMidiDevice d;
    d.name = name;
    d.openError = openError;
    return d;
}

// What a box showed, apart from the caption and owner that every box shares.
struct Box {
    std::string text;
    win::UINT style = 0;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << '"' << box.text << "\" style 0x" << std::hex << box.style << std::dec;
}

inline constexpr win::UINT question = win::MB_YESNO | win::MB_ICONQUESTION;
inline constexpr win::UINT warning = win::MB_YESNO | win::MB_ICONEXCLAMATION;
inline constexpr win::UINT report = win::MB_OK | win::MB_ICONEXCLAMATION;

inline std::string errorText(win::MMRESULT code) {
    char text[256] = {};
    EXPECT_EQ(win::midiOutGetErrorText(code, text, 255), win::MMSYSERR_NOERROR) << code;
    return text;
}

class SetupFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        win::WNDCLASS wc;
        wc.lpfnWndProc = win::DefWindowProc;
        wc.lpszClassName = "MidiSetupOwner";
        win::RegisterClass(&wc); // a second registration fails; the first one stays
        owner =
            win::CreateWindow("MidiSetupOwner", "Besitzer", win::WS_OVERLAPPED | win::WS_CAPTION, 0,
                              0, 400, 300, 0, 0, 0, nullptr);
        ASSERT_NE(owner, 0);
    }

    void TearDown() override {
        EXPECT_TRUE(boxes.unexpected().empty()) << "a message box nobody expected";
        EXPECT_EQ(boxes.pending(), 0) << "an answer no box asked for";
        EXPECT_EQ(dialogs.unexpected(), 0) << "a dialog nobody expected";
        EXPECT_EQ(dialogs.pending(), 0) << "a dialog step that never ran";
        win::DestroyWindow(owner);
    }

    int run(win::UINT flags) {
        setup.flags = flags;
        return midiSetup(owner, &setup);
    }

    // Opens a device as the caller had it open before, and forgets the call.
    void alreadyOpen(bool input, win::UINT id) {
        const win::MMRESULT result =
            input ? win::midiInOpen(&in, id, 0, 0, 0) : win::midiOutOpen(&out, id, 0, 0, 0);
        ASSERT_EQ(result, win::MMSYSERR_NOERROR);
        midi.clear();
    }

    // The calls that open, close or identify a device, as "open out 2", "close in 0",
    // "open out mapper fails".
    std::vector<std::string> deviceCalls() const {
        std::vector<std::string> out;
        for (const auto& c : midi.calls()) {
            if (c.call != "open" && c.call != "close" && c.call != "getid") continue;
            std::string line = c.call + (c.input ? " in " : " out ");
            line += c.device == win::MIDI_MAPPER ? "mapper" : std::to_string(c.device);
            if (c.result != win::MMSYSERR_NOERROR) line += " fails";
            out.push_back(line);
        }
        return out;
    }

    // Every box shown, after checking that each was a "Midi-Fehler" box of boxOwner (the
    // caller's window unless told otherwise).
    std::vector<Box> shown(win::HWND boxOwner = 0) const {
        std::vector<Box> out;
        for (const auto& b : boxes.shown()) {
            EXPECT_EQ(b.caption, "Midi-Fehler") << b.text;
            EXPECT_EQ(b.owner, boxOwner ? boxOwner : owner) << b.text;
            out.push_back({b.text, b.style});
        }
        return out;
    }

    win::testing::FakeMidi midi;
    win::testing::BoxScript boxes;
    win::testing::DialogScript dialogs;
    win::HWND owner = 0;
    win::HMIDIIN in = 0;
    win::HMIDIOUT out = 0;
    midiSetup_tag setup{&in, &out, 0, 0, 0, 0, 0};
};

} // namespace setup_test
