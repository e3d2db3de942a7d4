// Writes the sample set-ups of examples/setups with the editor's own writer, each a list of
// entries as the dialogs store them: make_setups FOLDER.
#include "editor_state.h"
#include "entry_list.h"
#include "file_results.h"
#include "parts.h"
#include "setting_entry.h"
#include "settings_file.h"

#include <win/user.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace orvgs;
using namespace orvialst;

namespace {

constexpr const char* usageText = "Aufruf: make_setups ORDNER\n";
constexpr const char* notWrittenText = "make_setups: %s nicht geschrieben\n";

using Slots = std::initializer_list<std::pair<int, int>>;

SettingEntry entry(int kind, Slots slots) {
    SettingEntry e;
    e.kind = static_cast<std::int16_t>(kind);
    for (const auto& [slot, value] : slots)
        e.values[slot] = static_cast<std::int16_t>(value);
    return e;
}

// Signed settings are stored with their offset, as the dialogs store them.
constexpr int signed64(int entered) {
    return entered + 64;
}
constexpr int signed1024(int entered) {
    return entered + 1024;
}

// Receive channels and voice reserve of the sixteen parts, by MIDI channel 1..16.
SettingEntry assignment(const int (&rx)[16], const int (&reserve)[16]) {
    SettingEntry e;
    e.kind = kindAssign;
    for (int channel = 1; channel <= 16; ++channel)
        e.values[partAddress(channel)] = assignWord(rx[channel - 1], reserve[channel - 1]);
    return e;
}

struct Sample {
    const char* name;
    std::vector<SettingEntry> entries; // in the order the list shows them, newest first
};

std::vector<Sample> samples() {
    using namespace slot;
    return {
        // A song's parts: piano, bass, strings and the drums' channel, with hall and chorus.
        {"lied.orv",
         {
             entry(kindChannel, {{channel, 1}, {pitchBendRange, 2}, {resetControllers, 0}}),
             entry(kindChannel, {{channel, 2}, {coarseTune, signed64(-12)}, {pitchBendRange, 12}}),
             entry(kindChannel, {{channel, 3},
                                 {fineTune, signed1024(-20)},
                                 {modLfoPitch, 10},
                                 {cafAmplitude, signed64(20)}}),
             entry(kindChannel, {{channel, 10}, {resetControllers, 0}}),
             entry(kindReverb, {{reverbType, 3}, {reverbLevel, 80}, {reverbTime, 90}}),
             entry(kindChorus, {{chorusLevel, 40},
                                {chorusFeedback, 8},
                                {chorusDelay, 80},
                                {chorusRate, 3},
                                {chorusDepth, 19}}),
         }},
        // The drum part's kit: bass drum, snare, hi-hats, toms and crash, each with its place.
        {"schlagzeug.orv",
         {
             entry(kindDrum, {{note, 36}, {drumLevel, 120}, {drumPan, signed64(0)}}),
             entry(kindDrum,
                   {{note, 38}, {drumLevel, 105}, {drumPitch, signed64(2)}, {drumReverbSend, 60}}),
             entry(kindDrum, {{note, 42}, {drumLevel, 80}, {drumPan, signed64(-30)}}),
             entry(kindDrum, {{note, 46}, {drumLevel, 80}, {drumPan, signed64(-30)}}),
             entry(kindDrum, {{note, 45}, {drumPan, signed64(25)}, {drumReverbSend, 70}}),
             entry(kindDrum, {{note, 48}, {drumPan, signed64(-25)}, {drumReverbSend, 70}}),
             entry(kindDrum,
                   {{note, 49}, {drumLevel, 95}, {drumChorusSend, 40}, {drumPan, signed64(40)}}),
         }},
        // The card as a whole: tuned to a choir's pitch, echo, parts 11 to 16 silent and the
        // voices shared among the parts that play.
        {"stimmung.orv",
         {
             entry(kindTuning, {{keyShift, signed64(-2)}, {masterTune, signed1024(150)}}),
             entry(kindReverb, {{reverbType, 6},
                                {reverbLevel, 64},
                                {reverbTime, 50},
                                {reverbDelayTime, 40},
                                {reverbFeedback, 30}}),
             assignment(
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, rxNone, rxNone, rxNone, rxNone, rxNone, rxNone},
                 {4, 2, 4, 2, 2, 2, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0}),
         }},
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs(usageText, stderr);
        return 2;
    }
    // The editor's list lives in a list box; a hidden window holds it.
    win::WNDCLASS wc;
    wc.lpfnWndProc = win::DefWindowProc;
    wc.lpszClassName = "MakeSetups";
    win::RegisterClass(&wc);
    editor.mainWindow = win::CreateWindow("MakeSetups", "make_setups", win::WS_OVERLAPPED, 0, 0,
                                          501, 300, 0, 0, 0, nullptr);
    editor.listBox = win::CreateWindow("LISTBOX", "Liste", win::WS_CHILD | win::LBS_SORT, 17, 49,
                                       314, 218, editor.mainWindow, 300, 0, nullptr);
    if (!editor.listBox) return 1;
    editor.kindFilter = allKinds;
    int rc = 0;
    for (const Sample& s : samples()) {
        clearEntries();
        // Each new entry goes to the head of the list: the last inserted is shown first.
        for (auto it = s.entries.rbegin(); it != s.entries.rend(); ++it)
            insertEntry(new SettingEntry(*it));
        const std::string path = std::string(argv[1]) + "/" + s.name;
        std::remove(path.c_str()); // a fresh file each time, never the overwrite question
        if (path.size() >= sizeof editor.filePath) return 1;
        std::strcpy(editor.filePath, path.c_str());
        if (writeSettingsFile() != WriteResult::written) {
            std::fprintf(stderr, notWrittenText, path.c_str());
            rc = 1;
        }
    }
    clearEntries();
    win::DestroyWindow(editor.mainWindow);
    return rc;
}
