// The list exported for sequencers and librarians: a Standard MIDI File of one track, or the
// System Exclusive messages back to back. Both carry exactly what a live send would.
#pragma once

#include "file_results.h"

namespace orvialst {

// Format 1, one track, 192 ticks per quarter; a text event "Orvial Setup", the encoder's events
// (each 3 ticks after the one before) and the end of track. Uses messageSelection as it stands.
WriteResult writeMidiFile();
// The System Exclusive messages F0..F7 in encoder order, with no header or trailer.
WriteResult writeSysexFile();

} // namespace orvialst
