// The file selection dialog: a file name and its directory, chosen from lists or typed.
#pragma once

#include "kxdialog/export.h"

#include <win/types.h>

#include <cstdint>

// Checks made at OK.
constexpr std::uint16_t DDF_FILEMUSTEXIST = 0x0001; // the directory and the file must exist
constexpr std::uint16_t DDF_DIRMUSTEXIST = 0x0002;  // the directory must exist
constexpr std::uint16_t DDF_KEEPROOTSLASH = 0x0004; // a drive's root comes back as "c:\", not "c:"

extern "C" {

// What the dialog shows and where it puts the choice. Texts are UTF-8.
struct DateiDlgInfo {
    const char* caption;          // null keeps "Datei"
    const char* typeNames[10];    // "Midi-Dateien"
    const char* typePatterns[10]; // the part after "*.": "mid", "mid;syx", or "*" for all files
    char* file;                   // in: empty, a name, a name with directory, or a directory
    char* path;                   // in: empty or the directory to start in
    std::int16_t typeCount;       // the caller's types, 0 to 9
    std::int16_t typeIndex;       // the type selected at the start
    std::uint16_t flags;          // DDF_...
};

// Runs the modal file dialog over the parent window (0 for none). The caller passes its types,
// two buffers and the flags in info; each buffer must hold at least 128 bytes plus the length of
// the longest pattern, and nothing is ever written past that. On OK (1) file holds the chosen
// name without directory, path the directory, DOS-style and as the host spells them
// ("c:\Daten", "c:" for a root unless DDF_KEEPROOTSLASH; "Lied.orv" for a file that exists,
// a new name as typed), and the current directory is that directory. Patterns typed or given
// match without regard to case, several joined by ";" ("*.mid;*.syx", or "mid;syx" as a
// type's extensions). On cancel (0) both buffers hold working values to be ignored; -1 means
// no dialog could be made (also while another file dialog of the library is open). Each call
// adds the library's own type "Alle Dateien" ("*") to the record and counts it in typeCount, so
// a record passed again shows it twice (at most ten types in all); typeIndex is never written
// back.
KXDIALOG_EXPORT std::int16_t dlgDatei(win::HWND parent, DateiDlgInfo* info);

} // extern "C"
