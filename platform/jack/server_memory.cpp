// Letting go of the JACK server's port memory that libjack mapped into this process.
#include "server_memory.h"

#include <linux/capability.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// The capability sets of the calling thread alone (capset through the C library would be for the
// whole process).
bool threadCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setThreadCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

constexpr unsigned lockBit = 1u << (CAP_IPC_LOCK % 32);
constexpr int lockWord = CAP_IPC_LOCK / 32;

// The process's limit, lowered while any guard stands to what it has locked already and what a
// user may lock by default on Debian beyond that: far below the server's port memory, but not
// to nothing, since an open whose own small locks (some 20 to 60 kB) fail is refused by the
// server, and the limit counts what the process holds locked (the module's rings, say).
constexpr rlim_t clientLocks = rlim_t{8} << 20;

rlim_t lockedNow() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) return RLIM_INFINITY;
    char line[256];
    unsigned long kB = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status))
        found = std::sscanf(line, "VmLck: %lu kB", &kB) == 1;
    std::fclose(status);
    return found ? rlim_t{kB} << 10 : RLIM_INFINITY;
}
std::mutex limitLock;
int guards = 0;
rlimit savedLimit{};
bool limitLowered = false;

} // namespace

void setLockRight(bool on) {
    __user_cap_data_struct caps[2] = {};
    if (!threadCapabilities(caps)) return;
    if (on)
        caps[lockWord].effective |= lockBit;
    else
        caps[lockWord].effective &= ~lockBit;
    setThreadCapabilities(caps);
}

NoServerMemoryLock::NoServerMemoryLock() {
    std::lock_guard guard(limitLock);
    rlimit limit{};
    const rlim_t locked = lockedNow();
    if (locked == RLIM_INFINITY || ::getrlimit(RLIMIT_MEMLOCK, &limit) != 0) return;
    // Without the right to lock beyond the limit the open must still lock its own pieces: past
    // what the hard limit allows (a module that locked its SoundFont, say), the guard stands back.
    const rlim_t enough = locked + clientLocks;
    if (limit.rlim_max != RLIM_INFINITY && enough > limit.rlim_max) return;
    if (guards == 0) {
        savedLimit = limit;
        rlimit lowered = limit;
        lowered.rlim_cur = enough;
        limitLowered = ::setrlimit(RLIMIT_MEMLOCK, &lowered) == 0;
        if (!limitLowered && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < enough) return;
    }
    ++guards;
    active_ = true;
    __user_cap_data_struct caps[2] = {};
    if (threadCapabilities(caps) && (caps[lockWord].effective & lockBit)) {
        setLockRight(false);
        capabilityDropped_ = true;
    }
}

NoServerMemoryLock::~NoServerMemoryLock() {
    if (!active_) return;
    if (capabilityDropped_) setLockRight(true);
    std::lock_guard guard(limitLock);
    if (--guards == 0 && limitLowered) ::setrlimit(RLIMIT_MEMLOCK, &savedLimit);
}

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
