// The names the GS messages' values go by: the drum notes' instruments and the reverb types.
#pragma once

#include <win/kernel.h>

namespace orvialst {

inline constexpr int firstDrumNote = 27;
inline constexpr int lastDrumNote = 88;

// Generated from resources/drum_notes.txt, which the drum dialog of KXMIDI shares; the id of
// each is its note number.
extern const win::StringResource drumNoteNames[lastDrumNote - firstDrumNote + 1];

// By reverb type 0..7.
inline constexpr const char* reverbTypeTexts[8] = {"Raum 1",  "Raum 2", "Raum 3", "Halle 1",
                                                   "Halle 2", "Ebene",  "Echo",   "Echo (Bal.)"};

} // namespace orvialst
