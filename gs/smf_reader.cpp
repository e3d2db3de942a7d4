// The MIDI file reader: the header, each track's chunk and its events, within the file's bounds.
#include "smf_reader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <queue>
#include <utility>

namespace orvgs {

namespace {

std::uint32_t bigEndian(const std::uint8_t* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

std::string hexByte(int b) {
    char text[8];
    std::snprintf(text, sizeof text, "%02XH", b & 0xFF);
    return text;
}

struct OpenSysex {
    std::vector<std::uint8_t> bytes;
    std::vector<BytePiece> pieces;
    std::size_t at = 0;
};

// One track being read: where its next event stands and what it carries over.
struct Track {
    int number = 0;
    std::size_t at = 0;  // the next event's status or first data byte (after its delta time)
    std::size_t end = 0; // end of the track's data
    std::int64_t tick = 0;
    std::uint8_t running = 0;
    bool done = false;
    // A System Exclusive message waiting for its F7; made only then, so that a file of many
    // small tracks costs little per track.
    std::unique_ptr<OpenSysex> open;
};

class Reader {
  public:
    Reader(const std::uint8_t* data, MidiStreamDecoder& decoder, std::vector<FileProblem>& problems,
           const MetaListener& onMeta)
        : data_(data), decoder_(decoder), problems_(problems), onMeta_(onMeta) {}

    // Reads the delta time in front of the next event; false when the track has ended.
    bool advance(Track& t) {
        if (t.done) return false;
        if (t.at >= t.end) return stop(t, t.at, "");
        std::uint32_t delta = 0;
        for (int n = 0;; ++n) {
            if (n == 4) return stop(t, t.at, "Zeitangabe mit mehr als 4 Bytes");
            if (t.at >= t.end) return stop(t, t.at, "Spur endet mitten in einer Zeitangabe");
            const std::uint8_t b = data_[t.at++];
            delta = (delta << 7) | (b & 0x7F);
            if (b < 0x80) break;
        }
        if (t.at >= t.end) return stop(t, t.at, "Spur endet nach einer Zeitangabe");
        t.tick += delta;
        return true;
    }

    // Reads and delivers one event; false when the track ended with it.
    bool event(Track& t) {
        const std::size_t start = t.at;
        std::uint8_t status = data_[t.at];
        bool running = false;
        if (status < 0x80) {
            if (t.running == 0)
                return stop(t, start, "Datenbyte " + hexByte(status) + " ohne Status");
            status = t.running;
            running = true;
        } else {
            ++t.at;
        }
        if (status < 0xF0) return channelEvent(t, start, status, running);
        t.running = 0; // System Exclusive and meta events cancel running status
        if (status == 0xFF) return metaEvent(t, start);
        if (status == 0xF0 || status == 0xF7) return sysexEvent(t, start, status);
        return stop(t, start,
                    "Status " + hexByte(status) + " ist in einer MIDI-Datei nicht erlaubt");
    }

    // Ends the track, telling why (nothing when it simply ended).
    bool stop(Track& t, std::size_t at, const std::string& why) {
        if (t.open) {
            deliverSysex(t, MessageProblem::sysexUnterminated, at);
        }
        if (!why.empty()) {
            problems_.push_back({at, "Spur " + std::to_string(t.number) + ": " + why +
                                         "; der Rest der Spur wird nicht gelesen."});
        }
        t.done = true;
        return false;
    }

  private:
    bool channelEvent(Track& t, std::size_t start, std::uint8_t status, bool running) {
        const std::size_t dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        if (t.end - t.at < dataBytes) return stop(t, start, "Spur endet mitten in einer Meldung");
        std::uint8_t bytes[3] = {status, 0, 0};
        for (std::size_t i = 0; i < dataBytes; ++i) {
            bytes[1 + i] = data_[t.at + i];
            if (bytes[1 + i] >= 0x80) {
                return stop(t, t.at + i,
                            "Datenbyte " + hexByte(bytes[1 + i]) + " ist 80H oder größer");
            }
        }
        if (t.open) deliverSysex(t, MessageProblem::sysexUnterminated, start);
        t.at += dataBytes;
        t.running = status;
        MidiMessage m;
        m.bytes = bytes;
        m.size = 1 + dataBytes;
        m.runningStatus = running;
        m.position = start;
        BytePiece pieces[2] = {{0, start}, {1, running ? start : start + 1}};
        m.pieces = pieces;
        m.pieceCount = running ? 2 : 1;
        m.tick = t.tick;
        m.track = t.number;
        decoder_.take(m);
        return true;
    }

    // The length of a System Exclusive or meta event; false (the track stopped) when it does
    // not fit.
    bool length(Track& t, std::size_t start, std::size_t* out) {
        std::uint32_t v = 0;
        for (int n = 0;; ++n) {
            if (n == 4) return stop(t, start, "Längenangabe mit mehr als 4 Bytes");
            if (t.at >= t.end) return stop(t, start, "Spur endet mitten in einer Längenangabe");
            const std::uint8_t b = data_[t.at++];
            v = (v << 7) | (b & 0x7F);
            if (b < 0x80) break;
        }
        if (v > t.end - t.at)
            return stop(t, start, "Ereignis reicht über das Ende der Spur hinaus");
        *out = v;
        return true;
    }

    bool metaEvent(Track& t, std::size_t start) {
        if (t.at >= t.end) return stop(t, start, "Spur endet mitten in einem Meta-Ereignis");
        const std::uint8_t type = data_[t.at++];
        std::size_t n = 0;
        if (!length(t, start, &n)) return false;
        const std::uint8_t* body = data_ + t.at;
        t.at += n;
        if (t.open) deliverSysex(t, MessageProblem::sysexUnterminated, start);
        if (onMeta_) onMeta_(MetaEvent{t.tick, t.number, type, body, n});
        if (type == metaEndOfTrack) return stop(t, start, ""); // what follows is not played
        return true;
    }

    bool sysexEvent(Track& t, std::size_t start, std::uint8_t status) {
        std::size_t n = 0;
        if (!length(t, start, &n)) return false;
        const std::uint8_t* body = data_ + t.at;
        const std::size_t bodyAt = t.at;
        t.at += n;
        if (status == 0xF0) {
            if (t.open) deliverSysex(t, MessageProblem::sysexUnterminated, start);
            t.open = std::make_unique<OpenSysex>();
            t.open->at = start;
            t.open->bytes.push_back(0xF0);
            t.open->pieces.push_back({0, start});
        } else if (!t.open) {
            // An escape: any bytes, sent as they are.
            decoder_.setClock(t.tick, t.number);
            decoder_.feed(body, n, bodyAt);
            decoder_.finish();
            decoder_.setClock(-1, -1);
            return true;
        }
        if (n > 0) {
            t.open->pieces.push_back({t.open->bytes.size(), bodyAt});
            t.open->bytes.insert(t.open->bytes.end(), body, body + n);
        }
        if (n > 0 && body[n - 1] == 0xF7) deliverSysex(t, MessageProblem::none, 0);
        return true;
    }

    void deliverSysex(Track& t, MessageProblem problem, std::size_t problemAt) {
        MidiMessage m;
        m.bytes = t.open->bytes.data();
        m.size = t.open->bytes.size();
        m.position = t.open->at;
        m.pieces = t.open->pieces.data();
        m.pieceCount = t.open->pieces.size();
        m.tick = t.tick;
        m.track = t.number;
        m.problem = problem;
        m.problemPosition = problemAt;
        decoder_.take(m);
        t.open.reset();
    }

    const std::uint8_t* data_;
    MidiStreamDecoder& decoder_;
    std::vector<FileProblem>& problems_;
    const MetaListener& onMeta_;
};

} // namespace

bool looksLikeMidiFile(const std::uint8_t* data, std::size_t size) {
    return size >= 4 && std::memcmp(data, "MThd", 4) == 0;
}

bool readMidiFileHeader(const std::uint8_t* data, std::size_t size, MidiFileHeader* header) {
    if (!looksLikeMidiFile(data, size) || size < 14) return false;
    header->format = static_cast<int>(bigEndian(data + 8, 2));
    header->tracks = static_cast<int>(bigEndian(data + 10, 2));
    header->division = static_cast<int>(bigEndian(data + 12, 2));
    return true;
}

bool readMidiFile(const std::uint8_t* data, std::size_t size, MidiStreamDecoder& decoder,
                  std::vector<FileProblem>& problems, const MetaListener& onMeta) {
    if (!looksLikeMidiFile(data, size) || size < 14) {
        problems.push_back({0, "Der Kopf der MIDI-Datei ist unvollständig."});
        return false;
    }
    const std::uint32_t headerLength = bigEndian(data + 4, 4);
    const int format = static_cast<int>(bigEndian(data + 8, 2));
    const std::size_t announced = bigEndian(data + 10, 2);
    if (headerLength < 6 || headerLength > size - 8) {
        problems.push_back({4, "Der Kopf der MIDI-Datei hat eine ungültige Länge."});
        return false;
    }
    if (format > 1) {
        problems.push_back({8, "MIDI-Datei im Format " + std::to_string(format) +
                                   ": die Spuren werden nacheinander gelesen."});
    }

    // The tracks, as far as the file holds them; other chunks are skipped.
    std::vector<Track> tracks;
    std::size_t chunks = 0;
    for (std::size_t c = 8 + headerLength; size - c >= 8; ++chunks) {
        const std::size_t length = bigEndian(data + c + 4, 4);
        if (length > size - c - 8) break;
        c += 8 + length;
    }
    tracks.reserve(chunks + 1);
    std::size_t at = 8 + headerLength;
    while (size - at >= 8) {
        const bool isTrack = std::memcmp(data + at, "MTrk", 4) == 0;
        std::size_t length = bigEndian(data + at + 4, 4);
        const std::size_t bodyAt = at + 8;
        if (length > size - bodyAt) {
            problems.push_back({at + 4, std::string(isTrack ? "Spur " : "Block ") +
                                            std::to_string(tracks.size() + 1) +
                                            " ist abgeschnitten: sie reicht über das Dateiende "
                                            "hinaus."});
            length = size - bodyAt;
        }
        if (isTrack) {
            Track t;
            t.number = static_cast<int>(tracks.size()) + 1;
            t.at = bodyAt;
            t.end = bodyAt + length;
            tracks.push_back(std::move(t));
        }
        at = bodyAt + length;
    }
    if (at < size) {
        problems.push_back({at, "Die Datei endet mit " + std::to_string(size - at) +
                                    " Bytes, die keinen Block bilden."});
    }

    if (tracks.size() != announced) {
        problems.push_back({10, "Der Kopf der MIDI-Datei nennt " + std::to_string(announced) +
                                    " Spuren, die Datei enthält " + std::to_string(tracks.size()) +
                                    "."});
    }

    Reader reader(data, decoder, problems, onMeta);
    if (format > 1) { // independent patterns: one after the other
        for (Track& t : tracks) {
            while (reader.advance(t))
                reader.event(t);
        }
        return true;
    }
    // Merged by tick; at equal ticks the lower track first, each track in its own order.
    using Next = std::pair<std::int64_t, std::size_t>;
    std::vector<Next> waiting;
    waiting.reserve(tracks.size());
    std::priority_queue<Next, std::vector<Next>, std::greater<Next>> queue(std::greater<Next>(),
                                                                           std::move(waiting));
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (reader.advance(tracks[i])) queue.push({tracks[i].tick, i});
    }
    while (!queue.empty()) {
        const std::size_t i = queue.top().second;
        queue.pop();
        Track& t = tracks[i];
        // A track goes on as long as it stays first, which for one track is to its end.
        while (reader.event(t) && reader.advance(t)) {
            if (!queue.empty() && Next{t.tick, i} > queue.top()) {
                queue.push({t.tick, i});
                break;
            }
        }
    }
    return true;
}

bool decodeMidiBytes(const std::uint8_t* data, std::size_t size, MidiStreamDecoder& decoder,
                     std::vector<FileProblem>& problems, const MetaListener& onMeta) {
    if (looksLikeMidiFile(data, size)) return readMidiFile(data, size, decoder, problems, onMeta);
    decoder.feed(data, size, 0);
    decoder.finish();
    return true;
}

} // namespace orvgs
