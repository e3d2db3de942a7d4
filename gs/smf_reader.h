// Reads a Standard MIDI File of format 0 or 1: every track, every event with its tick, in the
// order a sequencer plays them (by tick, the lower track first).
#pragma once

#include "midi_stream_decoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvialst {

// Something wrong with the file's framing; what could be read before it is still delivered.
struct FileProblem {
    std::size_t position;
    std::string text; // German, for the user
};

// True when the bytes begin with a MIDI file header ("MThd").
bool looksLikeMidiFile(const std::uint8_t* data, std::size_t size);

// Hands every MIDI event of every track to the decoder, System Exclusive events joined from
// their continuation packets; meta events are not MIDI messages and stay out. Problems of the
// framing (cut-off chunks, over-long numbers, events the format does not allow) end the track
// concerned and are added to `problems`. False when the header itself cannot be read.
bool readMidiFile(const std::uint8_t* data, std::size_t size, MidiStreamDecoder& decoder,
                  std::vector<FileProblem>& problems);

// A MIDI file (by its header) or else a byte stream as a System Exclusive file or a port holds
// it: every message to the decoder, the stream ended at the end of the bytes. False when a MIDI
// file's header cannot be read.
bool decodeMidiBytes(const std::uint8_t* data, std::size_t size, MidiStreamDecoder& decoder,
                     std::vector<FileProblem>& problems);

} // namespace orvialst
