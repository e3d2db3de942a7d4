// The encoder at its limit: the largest list the editor can hold, to each destination.
#include "gs_encoder.h"
#include "largest_list.h"
#include "output_sink.h"

#include <win/mmsystem.h>
#include <win/testing.h>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace orvgs;

namespace {

void encodeToFile(benchmark::State& state, int dest, int selection) {
    SettingEntry* list = buildLargestList();
    std::FILE* file = std::fopen("/dev/null", "wb");
    if (file == nullptr) {
        state.SkipWithError("cannot open /dev/null");
        freeList(list);
        return;
    }
    win::UINT bytes = 0;
    for (auto _ : state) {
        bytes = encodeEntries(list, fileDestination(dest, file), {selection, allKinds});
        benchmark::DoNotOptimize(bytes);
    }
    std::fclose(file);
    freeList(list);
    state.counters["bytes_per_list"] = bytes;
    state.counters["lists_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}

void BM_EncodeLargestList_MidiFileTrack(benchmark::State& state) {
    encodeToFile(state, toMidiFileTrack, bothMessages);
}

void BM_EncodeLargestList_SysexFile(benchmark::State& state) {
    encodeToFile(state, toSysexFile, sysexOnly);
}

// Live to a fake device that never makes the sender wait: what the encoder and the library cost
// per list, without the cable's own time.
void BM_EncodeLargestList_LiveFakeDevice(benchmark::State& state) {
    win::testing::FakeMidiSetup setup;
    setup.outputs.push_back({"Roland Audio Producer VAV-10"});
    win::testing::FakeMidi midi(setup);
    SettingEntry* list = buildLargestList();
    win::HMIDIOUT out = 0;
    if (win::midiOutOpen(&out, 0, 0, 0, 0) != win::MMSYSERR_NOERROR) {
        state.SkipWithError("cannot open the fake device");
        freeList(list);
        return;
    }
    std::size_t bytes = 0;
    midi.clear();
    for (auto _ : state) {
        benchmark::DoNotOptimize(encodeEntries(list, orvtest::LiveDestination(0, out), {}));
        state.PauseTiming();
        bytes = midi.sentBytes().size();
        midi.clear();
        state.ResumeTiming();
    }
    win::midiOutClose(out);
    freeList(list);
    state.counters["bytes_per_list"] = static_cast<double>(bytes);
    state.counters["lists_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

} // namespace

BENCHMARK(BM_EncodeLargestList_MidiFileTrack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeLargestList_SysexFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeLargestList_LiveFakeDevice)->Unit(benchmark::kMicrosecond);
