// The state the setup editor's parts share: the entry list, what an operation includes, where
// its output goes, and the handles the list and the encoder work on.
#pragma once

#include "gs_encoder.h"
#include "setting_entry.h"

#include <win/types.h>

#include <climits>
#include <cstdint>

namespace orvialst {

// kindFilter holds allKinds' bits and, in bits 6..7, the messageSelection (a signed 2-bit
// field); outputMode's bits 0..1 hold the destination's mode, also a signed 2-bit field.

struct EditorState {
    orvgs::SettingEntry* entryList = nullptr; // newest entry first
    orvgs::SettingEntry* editEntry = nullptr; // working entry of the open parameter dialog
    std::uint8_t kindFilter = 0; // bits 0..5: kinds 100..105; bits 6..7: messageSelection
    std::uint8_t outputMode = 0; // bits 0..1: destination; 2: midiFileFormat; 3: largeLayout
    std::int16_t listSaved = 1;  // 1 = nothing unsaved
    // File name for open and save; the program start sets "*.orv". As long as the host's names
    // may be: a file manager hands over whole paths, however deep the folder.
    char filePath[PATH_MAX] = {};

    win::HWND mainWindow = 0;  // owner of the list box and of every message box
    win::HWND listBox = 0;     // shows one row per entry
    win::HMIDIOUT midiOut = 0; // the editor's output handle variable; 0 = none open
};

extern EditorState editor;

bool kindIncluded(int kind);
void includeKind(int kind, bool included);

int messageSelection();
// The message selection and the included kinds, as the encoder takes them.
orvgs::Selection currentSelection();
void setMessageSelection(int selection); // 0, 1 or -1

int destination();
void setDestination(int destination); // 0, 1 or -1

bool midiFileFormat();
void setMidiFileFormat(bool on);

bool largeLayout();
void setLargeLayout(bool on);
// The small layout's window: its two button columns (82 + 23 + 65 pixels) with the same margin
// on either side, wide enough for a window manager's title bar to show the whole title.
inline constexpr int smallMargin = 17;
inline constexpr int smallWindowWidth = smallMargin + 170 + smallMargin + 2;

} // namespace orvialst
