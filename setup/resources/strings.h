// The setup editor's string table: drum note names 27..88, row labels 100..105 (one per entry
// kind) and reverb type names 200..207.
#pragma once

#include <win/kernel.h>

namespace orvialst {

inline constexpr int firstDrumNote = 27;
inline constexpr int lastDrumNote = 88;
inline constexpr int reverbTypeNames = 200; // + type 0..7

// Generated from resources/drum_notes.txt, which the drum dialog of KXMIDI shares.
extern const win::StringResource drumNoteNames[lastDrumNote - firstDrumNote + 1];

void registerSetupStrings(win::HINSTANCE instance);

} // namespace orvialst
