// The setup editor with the software sound module as its device, over a real JACK server: what
// "MIDI Alles senden" sends with the keyboard closed is kept by the module, heard when it plays
// next and given back by "Vom Gerät holen".
#include "audio_capture.h"
#include "entries.h"
#include "output_named.h"

#include "core/config.h"
#include "editor_state.h"
#include "entry_list.h"
#include "ids.h"
#include "instance.h"
#include "main_window.h"

#include <kxmidi/midi_setup.h>
#include <win/mmsystem.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace orvgs;
using namespace orvialst;
using namespace win;
using namespace std::chrono_literals;
namespace slot = orvgs::slot;

namespace {

constexpr const char* synthName = "Orvial GS-Synthesizer";

DWORD shortMessage(int status, int data1, int data2) {
    return static_cast<DWORD>(status | data1 << 8 | data2 << 16);
}

const SettingEntry* firstOfKind(int kind) {
    for (const SettingEntry* e = editor.entryList; e; e = e->next)
        if (e->kind == kind) return e;
    return nullptr;
}

class EditorOnModule : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("JACK_DEFAULT_SERVER"), nullptr) << "run through with_jackd.sh";
        ASSERT_TRUE(listener.running()) << "no JACK server";
        std::filesystem::create_directories(configDir_ / "orvial");
        std::ofstream(configDir_ / "orvial" / "win.ini") << "[synth]\naudio=jack\n";
        ::setenv("XDG_CONFIG_HOME", configDir_.c_str(), 1);
        detail::reloadConfig();
        editor = EditorState{};
        boxes.answer(IDNO); // the card is missing: no other device is chosen at the start
        main = createMainWindow(programInstance(), SW_SHOW);
        ASSERT_NE(main, 0);
        win::testing::pumpMessages();
        const std::optional<UINT> id = orvtest::outputNamed(synthName);
        ASSERT_TRUE(id.has_value());
        mainMidiSetup().outDevice = *id; // as chosen in Midi Set-Up
    }
    void TearDown() override {
        if (main && IsWindow(main)) {
            editor.listSaved = 1;
            SendMessage(main, WM_CLOSE, 0, 0);
        }
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        }
        for (const auto& box : boxes.unexpected())
            ADD_FAILURE() << "unexpected box: " << box.text;
        editor = EditorState{};
        std::filesystem::remove_all(configDir_);
    }

    void command(int id) {
        SendMessage(main, WM_COMMAND, static_cast<WPARAM>(id), 0);
        win::testing::pumpMessages();
    }

    // Opens the module as the keyboard does, plays A4 on a flute and measures it.
    double pitchPlayed() {
        HMIDIOUT out = 0;
        midiSetup_tag record{};
        record.phOut = &out;
        record.outDevice = mainMidiSetup().outDevice;
        record.flags = MSF_USEID | MSF_OUTONLY;
        midiSetup(main, &record);
        EXPECT_NE(out, 0u);
        if (!out) return 0;
        const std::vector<std::string> ports = listener.audioOutputs(clientPrefix());
        EXPECT_EQ(ports.size(), 2u);
        if (ports.size() == 2) {
            EXPECT_TRUE(listener.connectFrom(ports[0], ports[1]));
        }
        EXPECT_EQ(midiOutShortMsg(out, shortMessage(0xC0, 73, 0)), 0u);
        EXPECT_EQ(midiOutShortMsg(out, shortMessage(0x90, 69, 100)), 0u);
        std::this_thread::sleep_for(150ms); // past the attack
        listener.clear();
        const std::vector<float> heard = listener.record(0.5);
        EXPECT_EQ(midiOutShortMsg(out, shortMessage(0x80, 69, 0)), 0u);
        EXPECT_GT(orvtest::rms(heard), 0.005);
        record.flags = MSF_CLOSE | MSF_OUTONLY;
        midiSetup(main, &record);
        EXPECT_EQ(out, 0u);
        return orvtest::pitchOf(heard, listener.sampleRate());
    }

    static std::string clientPrefix() {
        return std::string(program_invocation_short_name) + "-synth:";
    }

    orvtest::AudioCapture listener;
    win::testing::BoxScript boxes;
    HWND main = 0;

  private:
    std::filesystem::path configDir_ =
        std::filesystem::temp_directory_path() / ("orvsynthedit-" + std::to_string(::getpid()));
};

TEST_F(EditorOnModule, what_is_sent_with_the_keyboard_closed_is_heard_and_fetched_afterwards) {
    // An octave up for the whole module, and a reverb level the module does not start with.
    insertEntry(newEntry(kindTuning, {{slot::keyShift, 76}, {slot::masterTune, 1024}}));
    insertEntry(newEntry(kindReverb, {{slot::reverbType, 4}, {slot::reverbLevel, 40}}));
    command(cmdSendAll);
    EXPECT_EQ(editor.midiOut, 0u) << "the send closes the device again";
    // The module is still there between the opens, as a sound module is between two cables.
    EXPECT_EQ(listener.audioOutputs(clientPrefix()).size(), 2u);

    EXPECT_NEAR(pitchPlayed(), 880.0, 880.0 * 0.01);

    clearEntries();
    editor.listSaved = 1;
    command(cmdFetchFromDevice);
    const SettingEntry* tuning = firstOfKind(kindTuning);
    const SettingEntry* reverb = firstOfKind(kindReverb);
    ASSERT_NE(tuning, nullptr);
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(tuning->values[slot::keyShift], 76);
    EXPECT_EQ(reverb->values[slot::reverbType], 4);
    EXPECT_EQ(reverb->values[slot::reverbLevel], 40);
    EXPECT_EQ(editor.midiOut, 0u);
}

} // namespace
