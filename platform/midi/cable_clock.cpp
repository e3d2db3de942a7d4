// The cable's clock: booking each message's bytes and waiting until the cable is free.
#include "midi/cable_clock.h"

#include <algorithm>
#include <thread>

namespace win::detail::midi {
namespace {

class SteadyTimer final : public CableTimer {
  public:
    CableTime now() override {
        return std::chrono::time_point_cast<CableDuration>(std::chrono::steady_clock::now());
    }
    void sleepFor(CableDuration d) override { std::this_thread::sleep_for(d); }
};

} // namespace

CableTimer& steadyTimer() {
    static SteadyTimer timer;
    return timer;
}

CableTime Cable::waitUntilFree() {
    const CableTime arrival = timer_.now();
    // A sleep may end early on some systems; go round until the clock agrees.
    for (CableTime now = arrival; now < freeAt_; now = timer_.now())
        timer_.sleepFor(freeAt_ - now);
    return std::max(arrival, freeAt_);
}

CableTime Cable::waitForRoom(std::size_t bytes) {
    if (pauseAhead_ || bytes >= kShortMessageBufferBytes) return waitUntilFree();
    const CableDuration room = cableTime(kShortMessageBufferBytes - bytes);
    CableTime now = timer_.now();
    if (freeAt_ - now > room) {
        const CableDuration nearlyEmpty = cableTime(kShortMessageBufferBytes / 4);
        for (; freeAt_ - now > nearlyEmpty; now = timer_.now())
            timer_.sleepFor(freeAt_ - now - nearlyEmpty);
    }
    return std::max(now, freeAt_);
}

CableTime Cable::book(CableTime start, std::size_t bytes, CableDuration pauseAfter) {
    pauseAhead_ = pauseAfter > CableDuration::zero();
    freeAt_ = start + cableTime(bytes) + std::max(pauseAfter, CableDuration::zero());
    return freeAt_;
}

bool Cable::stillBusy(CableTime doneAt) {
    const CableTime handedOver = doneAt - cableTime(kTransmitBufferBytes);
    const CableTime now = timer_.now();
    if (now >= handedOver) return false;
    timer_.sleepFor(std::min(handedOver - now, kLongestPollSleep));
    return true;
}

} // namespace win::detail::midi
