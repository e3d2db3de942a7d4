// Reads a Standard MIDI File of format 0 or 1: every track, every event with its tick, in the
// order a sequencer plays them (by tick, the lower track first).
#pragma once

#include "midi_stream_decoder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvgs {

// Something wrong with the file's framing; what could be read before it is still delivered.
struct FileProblem {
    std::size_t position;
    std::string text; // German, for the user
};

// One meta event of a track (FF, its type, its data), met where it stands among the track's
// MIDI events. The data points into the file's bytes and lives as long as they do.
struct MetaEvent {
    std::int64_t tick = 0;
    int track = 0;
    std::uint8_t type = 0;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};
using MetaListener = std::function<void(const MetaEvent&)>;

inline constexpr std::uint8_t metaTempo = 0x51;
inline constexpr std::uint8_t metaEndOfTrack = 0x2F;

// What a MIDI file's header says: its format, the number of tracks it announces and its
// division (bit 15 clear: ticks per quarter note; set: minus the SMPTE frame rate in the high
// byte and ticks per frame in the low one).
struct MidiFileHeader {
    int format = 0;
    int tracks = 0;
    int division = 0;
};

// True when the bytes begin with a MIDI file header ("MThd").
bool looksLikeMidiFile(const std::uint8_t* data, std::size_t size);

// The header's fields; false when the bytes hold no complete header.
bool readMidiFileHeader(const std::uint8_t* data, std::size_t size, MidiFileHeader* header);

// Hands every MIDI event of every track to the decoder, System Exclusive events joined from
// their continuation packets; meta events are not MIDI messages and go to onMeta instead (when
// given), in the same order as the MIDI events around them. Problems of the framing (cut-off
// chunks, over-long numbers, events the format does not allow, fewer or more tracks than the
// header announces) end the track concerned and are added to `problems`. False when the header
// itself cannot be read.
bool readMidiFile(const std::uint8_t* data, std::size_t size, MidiStreamDecoder& decoder,
                  std::vector<FileProblem>& problems, const MetaListener& onMeta = {});

// A MIDI file (by its header) or else a byte stream as a System Exclusive file or a port holds
// it: every message to the decoder, the stream ended at the end of the bytes. False when a MIDI
// file's header cannot be read.
bool decodeMidiBytes(const std::uint8_t* data, std::size_t size, MidiStreamDecoder& decoder,
                     std::vector<FileProblem>& problems, const MetaListener& onMeta = {});

} // namespace orvgs
