// "&Alles senden" of the largest list the editor can hold, live to a JACK capture client through
// the real send path (encoder, midiSendSX and midiSend, the RtMidi back-end):
//
//   tests/integration/with_jackd.sh build/bin/bench_live_list
//
// Prints the wall time against the cable time (bytes / 3125 s), with and without the pause after
// each System Exclusive message, and the processor time the whole process used meanwhile.
#include "core/config.h"
#include "gs_encoder.h"
#include "jack_capture.h"
#include "largest_list.h"
#include "output_named.h"
#include "output_sink.h"

#include <win/mmsystem.h>
#include <win/testing.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace orvgs;

using namespace win;

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

void setPause(const std::filesystem::path& dir, int ms) {
    std::filesystem::create_directories(dir / "orvial");
    std::ofstream(dir / "orvial" / "win.ini") << "[midi]\nsysexpause=" << ms << "\n";
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    detail::reloadConfig();
}

struct Expected {
    std::vector<BYTE> bytes;
    int sysexMessages = 0;
};

// What the list sends, and how many System Exclusive messages it holds, from the test back-end.
Expected expectedFor(const SettingEntry* list) {
    win::testing::FakeMidi fake({{{"Karte"}}});
    HMIDIOUT out = 0;
    midiOutOpen(&out, 0, 0, 0, 0);
    encodeEntries(list, orvtest::LiveDestination(0, out), {});
    midiOutClose(out);
    Expected e{fake.sentBytes(), 0};
    for (const auto& call : fake.calls())
        if (call.call == "long" && call.result == 0) ++e.sysexMessages;
    return e;
}

bool run(orvtest::JackCapture& card, UINT device, const SettingEntry* list,
         const Expected& expected, int pauseMs) {
    card.clear();
    HMIDIOUT out = 0;
    if (midiOutOpen(&out, device, 0, 0, 0) != 0) return false;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    const double threadStart = threadCpuSeconds();
    encodeEntries(list, orvtest::LiveDestination(0, out), {});
    // Each message waits for the one before it, so when the encoder returns only the last short
    // message (under a millisecond) is still on the cable. Closing the port comes after: it
    // waits for that and then lets JACK carry the last bytes away, which is no sending time.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = cpuSeconds() - cpuStart;
    const double threadCpu = threadCpuSeconds() - threadStart;
    midiOutClose(out);
    const bool arrived = card.waitForBytes(expected.bytes.size(), std::chrono::seconds(2)) &&
                         card.bytes() == expected.bytes;

    const double cable = static_cast<double>(expected.bytes.size()) / 3125.0;
    const double withPauses = cable + expected.sysexMessages * pauseMs / 1000.0;
    const double ratio = wall / withPauses;
    const double cpuShare = 100.0 * cpu / wall;
    std::printf("largest list (82 entries), pause %d ms: %zu bytes, %d System Exclusive messages\n",
                pauseMs, expected.bytes.size(), expected.sysexMessages);
    std::printf("  wall time             %9.1f ms\n", wall * 1e3);
    std::printf("  cable time            %9.1f ms  (bytes / 3125 per s)\n", cable * 1e3);
    std::printf("  cable time + pauses   %9.1f ms\n", withPauses * 1e3);
    std::printf("  wall / expected       %9.4f     (goal: within 5 %%)  %s\n", ratio,
                std::abs(ratio - 1.0) <= 0.05 ? "met" : "MISSED");
    std::printf("  processor time        %9.1f ms = %.2f %% of wall (goal: under 2 %%)  %s\n",
                cpu * 1e3, cpuShare, cpuShare < 2.0 ? "met" : "MISSED");
    std::printf("  of which the sender   %9.1f ms = %.2f %% of wall (the rest: the JACK threads, "
                "the card's "
                "included)\n",
                threadCpu * 1e3, 100.0 * threadCpu / wall);
    std::printf("  capture               %s\n\n",
                arrived ? "every byte, in order" : "BYTES MISSING OR WRONG");
    return arrived;
}

} // namespace

int main() {
    SettingEntry* list = buildLargestList();
    const Expected expected = expectedFor(list);

    orvtest::JackCapture card;
    if (!card.running()) {
        std::fprintf(stderr, "no JACK server: run through tests/integration/with_jackd.sh\n");
        return 2;
    }
    const UINT device = orvtest::outputNamed(card.portName()).value_or(MIDI_MAPPER);
    if (device == MIDI_MAPPER) {
        std::fprintf(stderr, "the capture port is not a device\n");
        return 2;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("orvial-bench-" + std::to_string(::getpid()));
    bool ok = true;
    for (int pause : {0, 40}) {
        setPause(dir, pause);
        ok = run(card, device, list, expected, pause) && ok;
    }
    std::filesystem::remove_all(dir);
    freeList(list);
    return ok ? 0 : 1;
}
