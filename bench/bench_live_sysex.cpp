// Live System Exclusive output against the cable: a series of GS messages sent the way the
// programs send them (prepare, send, poll unprepare with no pause and no limit) to a JACK
// capture client, once without and once with the pause after each message.
//
//   tests/integration/with_jackd.sh build/bin/bench_live_sysex
//
// Prints the wall time against the time a 31 250-baud cable needs (and with the pauses), and
// the processor time the whole process used meanwhile, JACK's threads included.
#include "core/config.h"
#include "jack_capture.h"
#include "output_named.h"
#include "win/mmsystem.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace win;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A GS data set (DT1) message: F0 41 10 42 12, address, data, Roland checksum, F7.
Bytes gsDataSet(std::uint32_t address, const Bytes& data) {
    Bytes m = {0xF0,
               0x41,
               0x10,
               0x42,
               0x12,
               static_cast<std::uint8_t>((address >> 16) & 0x7F),
               static_cast<std::uint8_t>((address >> 8) & 0x7F),
               static_cast<std::uint8_t>(address & 0x7F)};
    m.insert(m.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::size_t i = 5; i < m.size(); ++i)
        sum += m[i];
    m.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    m.push_back(0xF7);
    return m;
}

// 82 messages of 11 to 26 bytes, about 2 000 bytes: one of each length, the rest of the
// longest, like the part settings of a full setup.
std::vector<Bytes> gsSeries() {
    std::vector<Bytes> series;
    for (int i = 0; i < 82; ++i) {
        const std::size_t dataBytes = i < 16 ? static_cast<std::size_t>(i + 1) : 16;
        Bytes data(dataBytes);
        for (std::size_t k = 0; k < dataBytes; ++k)
            data[k] = static_cast<std::uint8_t>((i + k) & 0x7F);
        series.push_back(gsDataSet(0x401000u + static_cast<std::uint32_t>(i) * 0x10u, data));
    }
    return series;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// A win.ini of our own; a negative pause leaves the key out, so the default applies.
bool setPause(const std::filesystem::path& dir, int ms) {
    std::filesystem::create_directories(dir / "orvial");
    std::ofstream ini(dir / "orvial" / "win.ini");
    ini << "[midi]\n";
    if (ms >= 0) ini << "sysexpause=" << ms << "\n";
    if (!ini) return false;
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    detail::reloadConfig();
    return true;
}

// One run; false when something went wrong on the way.
bool run(orvtest::JackCapture& capture, UINT device, const std::vector<Bytes>& series,
         int pauseMs) {
    capture.clear();
    HMIDIOUT out = 0;
    if (MMRESULT r = midiOutOpen(&out, device, 0, 0, CALLBACK_NULL)) {
        std::fprintf(stderr, "midiOutOpen: %u\n", r);
        return false;
    }
    std::size_t bytes = 0;
    long polls = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    for (const Bytes& message : series) {
        Bytes buffer = message;
        MIDIHDR header;
        header.lpData = reinterpret_cast<LPSTR>(buffer.data());
        header.dwBufferLength = static_cast<DWORD>(buffer.size());
        if (midiOutPrepareHeader(out, &header, sizeof header) != 0 ||
            midiOutLongMsg(out, &header, sizeof header) != 0) {
            std::fprintf(stderr, "sending failed\n");
            return false;
        }
        MMRESULT r;
        while ((r = midiOutUnprepareHeader(out, &header, sizeof header)) == MIDIERR_STILLPLAYING)
            ++polls;
        if (r != 0) {
            std::fprintf(stderr, "midiOutUnprepareHeader: %u\n", r);
            return false;
        }
        bytes += message.size();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = cpuSeconds() - cpuStart;
    midiOutClose(out);

    Bytes expected;
    for (const Bytes& m : series)
        expected.insert(expected.end(), m.begin(), m.end());
    const bool arrived = capture.waitForBytes(expected.size(), std::chrono::seconds(2)) &&
                         capture.bytes() == expected;

    const double cable = static_cast<double>(bytes) / 3125.0;
    const double withPauses = cable + series.size() * pauseMs / 1000.0;
    const double ratio = wall / withPauses;
    const double cpuShare = 100.0 * cpu / wall;
    std::printf("pause %d ms after each message: %zu messages, %zu bytes\n", pauseMs, series.size(),
                bytes);
    std::printf("  wall time             %9.1f ms\n", wall * 1e3);
    std::printf("  cable time            %9.1f ms  (bytes / 3125 per s)\n", cable * 1e3);
    std::printf("  cable time + pauses   %9.1f ms\n", withPauses * 1e3);
    std::printf("  wall / expected       %9.4f     (goal: within 5 %%)  %s\n", ratio,
                std::abs(ratio - 1.0) <= 0.05 ? "met" : "MISSED");
    std::printf("  processor time        %9.1f ms = %.2f %% of wall (goal: under 2 %%)  %s\n",
                cpu * 1e3, cpuShare, cpuShare < 2.0 ? "met" : "MISSED");
    std::printf("  STILLPLAYING answers  %9ld\n", polls);
    std::printf("  capture               %s\n\n",
                arrived ? "every byte, in order" : "BYTES MISSING OR WRONG");
    return arrived;
}

} // namespace

int main() {
    if (!std::getenv("JACK_DEFAULT_SERVER")) {
        std::fprintf(stderr, "run through tests/integration/with_jackd.sh\n");
        return 2;
    }
    orvtest::JackCapture capture;
    if (!capture.running()) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    const UINT device = orvtest::outputNamed(capture.portName()).value_or(MIDI_MAPPER);
    if (device == MIDI_MAPPER) {
        std::fprintf(stderr, "%s is not among the MIDI devices\n", capture.portName().c_str());
        return 1;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvbench-" + std::to_string(::getpid()));
    const std::vector<Bytes> series = gsSeries();
    bool ok = true;
    constexpr int kDefaultPause = 40;
    ok = setPause(dir, 0) && run(capture, device, series, 0);
    ok = setPause(dir, -1) && run(capture, device, series, kDefaultPause) && ok;
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
