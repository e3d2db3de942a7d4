// The decoder, the text of every message and the import, in the process: 1 MB of the editor's
// own messages (the largest list again and again) as a System Exclusive stream and as a MIDI
// file, so the figures show what reading costs apart from the program's start.
#include "entry_import.h"
#include "gs_encoder.h"
#include "largest_list.h"
#include "message_meaning.h"
#include "message_text.h"
#include "smf_reader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace orvgs;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes encoded(int dest, int selection) {
    SettingEntry* list = buildLargestList();
    std::FILE* file = std::tmpfile();
    encodeEntries(list, fileDestination(dest, file), {selection, allKinds});
    Bytes out;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        out.push_back(static_cast<std::uint8_t>(c));
    std::fclose(file);
    freeList(list);
    return out;
}

constexpr std::size_t megabyte = 1 << 20;

const Bytes& sysexStream() {
    static const Bytes bytes = [] {
        const Bytes one = encoded(toSysexFile, sysexOnly);
        Bytes out;
        while (out.size() + one.size() <= megabyte)
            out.insert(out.end(), one.begin(), one.end());
        return out;
    }();
    return bytes;
}

const Bytes& midiFile() {
    static const Bytes bytes = [] {
        const Bytes events = encoded(toMidiFileTrack, bothMessages);
        Bytes body;
        while (body.size() + events.size() + 4 <= megabyte - 22)
            body.insert(body.end(), events.begin(), events.end());
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        const std::size_t n = body.size();
        Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 0xC0, 'M', 'T', 'r', 'k'};
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(n >> shift));
        for (std::uint8_t b : body)
            out.push_back(b);
        return out;
    }();
    return bytes;
}

void decodeText(benchmark::State& state, const Bytes& input) {
    std::size_t lines = 0;
    for (auto _ : state) {
        std::string out;
        MessageMeaning meaning;
        lines = 0;
        MidiStreamDecoder decoder([&](const MidiMessage& m) {
            readMeaning(m, meaning);
            appendDecodeLine(out, m, meaning);
            out += '\n';
            ++lines;
            if (out.size() >= 1 << 16) {
                benchmark::DoNotOptimize(out.data());
                out.clear();
            }
        });
        std::vector<FileProblem> problems;
        decodeMidiBytes(input.data(), input.size(), decoder, problems);
    }
    state.counters["messages"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void importEntries(benchmark::State& state, const Bytes& input) {
    std::size_t entries = 0;
    for (auto _ : state) {
        EntryImport import;
        MidiStreamDecoder decoder([&import](const MidiMessage& m) { import.take(m); });
        std::vector<FileProblem> problems;
        decodeMidiBytes(input.data(), input.size(), decoder, problems);
        import.finish();
        entries = import.entries().size();
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void BM_DecodeText_Sysex1MB(benchmark::State& state) {
    decodeText(state, sysexStream());
}
void BM_DecodeText_MidiFile1MB(benchmark::State& state) {
    decodeText(state, midiFile());
}
void BM_Import_Sysex1MB(benchmark::State& state) {
    importEntries(state, sysexStream());
}
void BM_Import_MidiFile1MB(benchmark::State& state) {
    importEntries(state, midiFile());
}

} // namespace

BENCHMARK(BM_DecodeText_Sysex1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeText_MidiFile1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_Sysex1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_MidiFile1MB)->Unit(benchmark::kMillisecond);
