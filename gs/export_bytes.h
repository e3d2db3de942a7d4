// The bytes of the exports for sequencers and librarians, from a plain list of entries: a
// Standard MIDI File of one track, or the System Exclusive messages back to back. Both carry
// exactly what a live send would.
#pragma once

#include "gs_encoder.h"
#include "setting_entry.h"

#include <cstdint>
#include <cstdio>

namespace orvgs {

// Format 1, one track, 192 ticks per quarter; a text event "Orvial Setup", the encoder's events
// (each 3 ticks after the one before) and the end of track. False when the track's length could
// not be placed in its header.
bool writeMidiFileBytes(std::FILE* f, const SettingEntry* list, const Selection& what);
// The System Exclusive messages F0..F7 of the chosen kinds in encoder order, with no header or
// trailer.
void writeSysexBytes(std::FILE* f, const SettingEntry* list, std::uint8_t kinds);

} // namespace orvgs
