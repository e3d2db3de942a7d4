// The device list made ahead on a thread of its own, and when it may be used.
#include "midi/look_ahead.h"

#include "core/backend.h"
#include "midi/ports.h"
#include "win/mmsystem.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace win::detail::midi {
namespace {

// Joined by the count that takes its list (or calls it off), else at exit.
struct LookAhead {
    bool pending = false; // started, and nobody has counted since
    std::mutex listingLock;
    std::condition_variable listed;
    bool listing = false; // the thread has not finished its list yet; under listingLock
    std::thread thread;
    ~LookAhead() {
        if (thread.joinable()) thread.join();
    }
};

LookAhead& lookAhead() {
    static LookAhead state;
    return state;
}

} // namespace

void settleLookAhead() {
    lookAhead().pending = false;
}

// The thread that draws the windows sleeps in the toolkit's wait, which the listing's end
// wakes; any other thread sleeps on the condition.
void awaitLookAhead() {
    LookAhead& state = lookAhead();
    for (;;) {
        {
            std::unique_lock lock(state.listingLock);
            if (!state.listing) return;
        }
        if (!detail::backend::paintWhileWaiting()) break;
    }
    std::unique_lock lock(state.listingLock);
    state.listed.wait(lock, [&] { return !state.listing; });
}

bool lookAheadRunning() {
    return lookAhead().thread.joinable();
}

void joinLookAhead() {
    LookAhead& state = lookAhead();
    std::thread finished;
    {
        std::lock_guard lock(midiLock());
        if (!state.pending && state.thread.joinable()) finished = std::move(state.thread);
    }
    if (finished.joinable()) finished.join();
}

} // namespace win::detail::midi

namespace win {

void midiOutLookAhead() {
    using namespace detail::midi;
    std::lock_guard lock(midiLock());
    LookAhead& state = lookAhead();
    if (state.pending || state.thread.joinable()) return;
    // The transports ask for this while they start; setting it on the other thread would race
    // with the toolkit reading the environment.
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    state.pending = true;
    {
        std::lock_guard listing(state.listingLock);
        state.listing = true;
    }
    state.thread = std::thread([] {
        LookAhead& ahead = lookAhead();
        {
            std::lock_guard lock(midiLock());
            if (ahead.pending) activeDevices().prepare(false);
        }
        {
            std::lock_guard listing(ahead.listingLock);
            ahead.listing = false;
        }
        ahead.listed.notify_all();
        detail::backend::stopPaintingWhileWaiting();
    });
}

} // namespace win
