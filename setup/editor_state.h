// The state the setup editor's parts share: the entry list, what an operation includes, where
// its output goes, and the handles the list and the encoder work on.
#pragma once

#include "setting_entry.h"

#include <win/types.h>

#include <cstdint>
#include <cstdio>

namespace orvialst {

// messageSelection values (bits 6..7 of kindFilter, a signed 2-bit field)
inline constexpr int bothMessages = 0;
inline constexpr int controllersOnly = 1;
inline constexpr int sysexOnly = -1;

// destination values (bits 0..1 of outputMode, a signed 2-bit field)
inline constexpr int toMidiFileTrack = 0;
inline constexpr int toDevice = 1;
inline constexpr int toSysexFile = -1;

inline constexpr std::uint8_t allKinds = 0x3F; // the kind bits of kindFilter

struct EditorState {
    SettingEntry* entryList = nullptr; // newest entry first
    SettingEntry* editEntry = nullptr; // working entry of the open parameter dialog
    std::uint8_t kindFilter = 0;       // bits 0..5: kinds 100..105; bits 6..7: messageSelection
    std::uint8_t outputMode = 0;       // bits 0..1: destination; 2: midiFileFormat; 3: largeLayout
    std::int16_t listSaved = 1;        // 1 = nothing unsaved
    char filePath[128] = {}; // file name for open and save; the program start sets "*.orv"

    win::HWND mainWindow = 0;        // owner of the list box and of every message box
    win::HWND listBox = 0;           // shows one row per entry
    win::HMIDIOUT midiOut = 0;       // the editor's output handle variable; 0 = none open
    std::FILE* outputFile = nullptr; // open export file for the file destinations
};

extern EditorState editor;

bool kindIncluded(int kind);
void includeKind(int kind, bool included);

int messageSelection();
void setMessageSelection(int selection); // 0, 1 or -1

int destination();
void setDestination(int destination); // 0, 1 or -1

bool midiFileFormat();
void setMidiFileFormat(bool on);

bool largeLayout();
void setLargeLayout(bool on);

} // namespace orvialst
