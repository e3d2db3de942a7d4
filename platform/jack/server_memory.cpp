// Letting go of the JACK server's port memory that libjack mapped into this process.
#include "server_memory.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace win::jack {
namespace {

// The server's segments as libjack maps them (POSIX shared memory "/jack-<uid>-<n>").
constexpr const char* segmentPrefix = "/dev/shm/jack-";
// Only the port memory is worth it; the small control segments stay as they are.
constexpr unsigned long smallestReleased = 1ul << 20;

std::mutex releasing;
int holds = 0; // under releasing

} // namespace

void releaseServerMemory() {
    std::lock_guard lock(releasing);
    if (holds > 0) return;
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &from, &to, perms, &pathAt) < 3 ||
            pathAt == 0)
            continue;
        // Shared mappings only: letting go of a private mapping's pages would lose its data.
        if (perms[3] != 's' || to - from < smallestReleased) continue;
        if (std::strncmp(line + pathAt, segmentPrefix, std::strlen(segmentPrefix)) != 0) continue;
        void* at = reinterpret_cast<void*>(from);
        ::munlock(at, to - from);
        ::madvise(at, to - from, MADV_DONTNEED);
    }
    std::fclose(maps);
}

RealTimeHold::RealTimeHold() {
    std::lock_guard lock(releasing);
    ++holds;
}

RealTimeHold::~RealTimeHold() {
    std::lock_guard lock(releasing);
    --holds;
}

} // namespace win::jack
