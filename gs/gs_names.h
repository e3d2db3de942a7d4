// The names the GS messages' values go by: the entry kinds' row labels, the drum notes'
// instruments and the reverb types.
#pragma once

#include <win/kernel.h>

namespace orvgs {

// The row labels of the kinds 100..105, in kind order.
inline constexpr const char* kindLabelTexts[6] = {"Kanal",   "Drum", "Kanäle",
                                                  "Stimmen", "Hall", "Chorus"};

inline constexpr int firstDrumNote = 27;
inline constexpr int lastDrumNote = 88;

// Generated from resources/drum_notes.txt, which the drum dialog of KXMIDI shares; the id of
// each is its note number.
extern const win::StringResource drumNoteNames[lastDrumNote - firstDrumNote + 1];

// By reverb type 0..7.
inline constexpr const char* reverbTypeTexts[8] = {"Raum 1",  "Raum 2", "Raum 3", "Halle 1",
                                                   "Halle 2", "Ebene",  "Echo",   "Echo (Bal.)"};

} // namespace orvgs
