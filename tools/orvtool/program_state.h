// What one run of orvtool works on: its command's options, with the answers to the questions the
// editor would ask, and the list the command fills, as the editor keeps its own.
#pragma once

#include "options.h"
#include "setting_entry.h"

#include <win/types.h>

#include <climits>
#include <cstdint>

namespace orvtool {

// The list of entries (hidden_list.h keeps it): newest first, with its rows in a hidden list box.
struct ToolList {
    orvgs::SettingEntry* entries = nullptr; // newest first
    std::uint8_t kinds = orvgs::allKinds;   // what the writers and the sender include
    char filePath[PATH_MAX] = {};           // the file the reader opens or a writer replaces
    win::HWND mainWindow = 0;               // owner of the list box and of every message box
    win::HWND listBox = 0;                  // one sorted row per entry
    win::HMIDIOUT midiOut = 0;
};

// One command runs per process, on one list with one hidden main window that owns every box, as
// the editor's program state holds them; the GS library's readers and writers ask their
// questions through callbacks that answer from here.
struct ProgramState {
    Options options; // the command's, as parseOptions found them
    ToolList list;
};

extern ProgramState program;

} // namespace orvtool
