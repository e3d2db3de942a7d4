// Collects what the MIDI decoder delivers, as plain values a test can compare.
#pragma once

#include "midi_stream_decoder.h"
#include "smf_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvgs {

struct Decoded {
    std::vector<std::uint8_t> bytes;
    std::size_t position;
    bool runningStatus;
    MessageProblem problem;
    std::size_t problemPosition;
    std::int64_t tick;
    int track;
    SelectedParameter parameter;
};

inline std::vector<Decoded> decodeStream(const std::vector<std::uint8_t>& in) {
    std::vector<Decoded> out;
    MidiStreamDecoder decoder([&out](const MidiMessage& m) {
        out.push_back({std::vector<std::uint8_t>(m.bytes, m.bytes + m.size), m.position,
                       m.runningStatus, m.problem, m.problemPosition, m.tick, m.track,
                       m.parameter});
    });
    std::vector<FileProblem> problems;
    decodeMidiBytes(in.data(), in.size(), decoder, problems);
    return out;
}

// A Standard MIDI File of the given format with the given track bodies, each closed with an
// end-of-track event unless `close` is false.
inline std::vector<std::uint8_t>
midiFile(int format, const std::vector<std::vector<std::uint8_t>>& tracks, bool close = true) {
    std::vector<std::uint8_t> f = {'M', 'T',
                                   'h', 'd',
                                   0,   0,
                                   0,   6,
                                   0,   static_cast<std::uint8_t>(format),
                                   0,   static_cast<std::uint8_t>(tracks.size()),
                                   0,   0xC0};
    for (std::vector<std::uint8_t> body : tracks) {
        if (close) body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        const std::size_t n = body.size();
        f.insert(f.end(), {'M', 'T', 'r', 'k', static_cast<std::uint8_t>(n >> 24),
                           static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                           static_cast<std::uint8_t>(n)});
        f.insert(f.end(), body.begin(), body.end());
    }
    return f;
}

} // namespace orvgs
