// The list exported for sequencers and librarians: a Standard MIDI File of one track, or the
// System Exclusive messages back to back. Both carry exactly what a live send would.
#pragma once

#include "file_results.h"
#include "gs_encoder.h"

#include <cstdint>

namespace orvialst {

// Format 1, one track, 192 ticks per quarter; a text event "Orvial Setup", the encoder's events
// (each 3 ticks after the one before) and the end of track. Without a selection, the editor's
// message selection and included kinds as they stand.
orvgs::WriteResult writeMidiFile();
orvgs::WriteResult writeMidiFileWith(const orvgs::Selection& what);
// The System Exclusive messages F0..F7 in encoder order, with no header or trailer; of the
// editor's included kinds unless given.
orvgs::WriteResult writeSysexFile();
orvgs::WriteResult writeSysexFileWith(std::uint8_t kinds);

} // namespace orvialst
