// The device list made ahead on a thread of its own, and when it may be used.
#include "midi/look_ahead.h"

#include "core/backend.h"
#include "midi/ports.h"
#include "win/mmsystem.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace win::detail::midi {
namespace {

// Joined by the count that takes its list (or calls it off), else at exit.
struct LookAhead {
    bool pending = false;             // started, and nobody has counted since
    std::atomic<bool> listing{false}; // the thread has not finished its list yet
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

void awaitLookAhead() {
    LookAhead& state = lookAhead();
    while (state.listing) {
        detail::backend::paintWhileWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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
    state.listing = true;
    state.thread = std::thread([] {
        {
            std::lock_guard lock(midiLock());
            if (lookAhead().pending) activeDevices().prepare(false);
        }
        lookAhead().listing = false;
    });
}

} // namespace win
