// Turns setting entries into the GS System Exclusive and control change messages that set up
// the card, and hands each message on to the device or the open export file at once.
#pragma once

#include "setting_entry.h"

#include <win/types.h>

namespace orvialst {

inline constexpr int modelGs = 0x42;   // the published GS address map
inline constexpr int modelCard = 0x56; // the card's own address map
inline constexpr int maxPayload = 19;  // the voice reserve message

// Frames a Roland data set message around payload[0..n) and hands it to the destination. The
// count is what midiSendSX returned (live) or the number of bytes written (files). A message
// whose model or payload would carry a byte outside 0..127 is not emitted (count 0).
win::UINT emitSysex(int model, const int* payload, int n);

// A control change on channel 1..16. Live: midiSend's result; MIDI-file track: the 4 bytes
// written. Nothing is emitted (count 0) for a channel outside 1..16, a controller or value
// outside 0..127, or a raw System Exclusive file.
win::UINT emitController(int channel, int controller, int value);

// Emits the messages of every included entry of the list: all System Exclusive messages first,
// then all control changes. Returns the sum of the counts.
win::UINT encodeEntries(const SettingEntry* list);

} // namespace orvialst
