// What the MIDI readers must hold to whatever bytes they get: every message is made of input
// bytes (a running status byte aside) and stands inside the input, and the import built from
// them holds only entries the dialogs could make, one per key.
#pragma once

#include "entry_import.h"
#include "entry_ranges.h"
#include "message_meaning.h"
#include "message_text.h"
#include "midi_stream_decoder.h"
#include "smf_reader.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

namespace orvgs {

inline void checkMidiInput(const std::uint8_t* data, std::size_t size, bool midiFile) {
    EntryImport import;
    std::size_t bytesSeen = 0;
    MidiStreamDecoder decoder([&](const MidiMessage& m) {
        if (m.size == 0 || m.pieceCount == 0) std::abort();
        if (m.position >= size) std::abort();
        for (std::size_t i = 0; i < m.size; ++i) {
            const std::size_t at = m.offsetOf(i);
            if (at >= size) std::abort();
            // a byte that came from the input is the input's byte
            if (!(i == 0 && m.runningStatus) && data[at] != m.bytes[i]) std::abort();
        }
        bytesSeen += m.size - (m.runningStatus ? 1 : 0);
        const MessageMeaning meaning = meaningOf(m);
        (void)decodeLine(m, meaning);
        (void)decodeJson(m, meaning);
        import.take(m);
    });
    std::vector<FileProblem> problems;
    if (midiFile) {
        readMidiFile(data, size, decoder, problems);
    } else {
        decoder.feed(data, size, 0);
        decoder.finish();
    }
    // A MIDI file's System Exclusive events add the F0 that their framing holds once.
    if (!midiFile && bytesSeen != size) std::abort();
    import.finish();
    std::set<std::pair<int, int>> keys;
    for (const SettingEntry& e : import.entries()) {
        if (!entryInRange(e)) std::abort();
        const int key = e.kind == kindChannel || e.kind == kindDrum ? e.values[15] : -1;
        if (!keys.insert({e.kind, key}).second) std::abort();
    }
    if (keys.size() > 82) std::abort();
}

} // namespace orvgs
