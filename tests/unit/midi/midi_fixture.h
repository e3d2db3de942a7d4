// A fake card opened as the output, message boxes answered from a script, and the global
// memory blocks counted before and after each test.
#pragma once

#include <win/kernel.h>
#include <win/mmsystem.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MidiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        midi.setup().outputs.push_back({"Roland Audio Producer VAV-10"});
        ASSERT_EQ(win::midiOutOpen(&hOut, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
        ASSERT_NE(hOut, 0);
        midi.clear();
        blocksBefore = win::testing::liveGlobalBlocks();
    }

    void TearDown() override {
        EXPECT_EQ(win::testing::liveGlobalBlocks(), blocksBefore) << "temporary blocks left";
        EXPECT_EQ(midi.preparedHeaders(), headersLeftByDevice) << "a header left prepared";
        EXPECT_TRUE(boxes.unexpected().empty()) << "a message box nobody expected";
        win::midiOutClose(hOut);
    }

    // The calls of one kind ("short", "long", "unprepare" ...).
    std::vector<win::testing::MidiCall> calls(const std::string& name) const {
        std::vector<win::testing::MidiCall> out;
        for (const auto& c : midi.calls()) {
            if (c.call == name) out.push_back(c);
        }
        return out;
    }

    std::vector<std::string> callNames() const {
        std::vector<std::string> out;
        for (const auto& c : midi.calls())
            out.push_back(c.call);
        return out;
    }

    static std::string errorText(win::MMRESULT code) {
        char text[256] = {};
        EXPECT_EQ(win::midiOutGetErrorText(code, text, 255), win::MMSYSERR_NOERROR) << code;
        return text;
    }

    win::testing::FakeMidi midi;
    win::testing::BoxScript boxes;
    win::HMIDIOUT hOut = 0;
    int blocksBefore = 0;
    int headersLeftByDevice = 0; // headers whose final unprepare the device itself refused
};
