// The live module's two rings and the audio thread's period, split at the events' frames.
#include "live_player.h"

#include <time.h>

#include <algorithm>
#include <cerrno>

namespace orvsynth {

LivePlayer::LivePlayer(std::size_t eventBytes, std::size_t answerBytes)
    : events_{ByteRing(eventBytes), ByteRing(eventBytes)}, answers_(answerBytes) {
    sem_init(&answered_, 0, 0);
}

LivePlayer::~LivePlayer() {
    sem_destroy(&answered_);
}

bool LivePlayer::feed(const std::uint8_t* data, std::size_t size, std::uint32_t frame, int feeder) {
    if (size == 0) return true;
    ByteRing& ring = events_[feeder];
    const EventHead head{frame, static_cast<std::uint32_t>(size)};
    if (size > ring.capacity() || !ring.write(&head, sizeof head, data, size)) {
        droppedEvents_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    return true;
}

void LivePlayer::period(Synth& synth, float* left, float* right, std::size_t frames,
                        std::uint32_t start) {
    // Only while the period feeds it: the module may outlive the player.
    synth.answerTo(&intoRing_);
    intoRing_.posted = false;
    std::size_t done = 0;
    for (;;) {
        // The earlier of the two rings' next events; one from another clock counts as due now.
        ByteRing* ring = nullptr;
        EventHead head{};
        std::int32_t at = 0;
        for (ByteRing& r : events_) {
            if (r.readable() < sizeof(EventHead)) continue;
            EventHead h;
            r.peek(0, &h, sizeof h);
            auto a = static_cast<std::int32_t>(h.frame - start);
            if (a >= horizonFrames) a = 0;
            if (!ring || a < at) ring = &r, head = h, at = a;
        }
        if (!ring || at >= static_cast<std::int32_t>(frames)) break;
        const std::size_t from = at <= 0 ? done : std::max(done, static_cast<std::size_t>(at));
        if (from > done) {
            synth.render(left + done, right + done, from - done);
            done = from;
        }
        const std::uint8_t* first = nullptr;
        const std::uint8_t* second = nullptr;
        const std::size_t n = ring->pieces(sizeof head, head.size, &first, &second);
        synth.feed(first, n);
        if (n < head.size) synth.feed(second, head.size - n);
        ring->skip(sizeof head + head.size);
    }
    if (done < frames) synth.render(left + done, right + done, frames - done);
    synth.answerTo(nullptr);
    if (intoRing_.posted) sem_post(&answered_);
}

void LivePlayer::IntoRing::answer(const std::uint8_t* message, std::size_t size) {
    const auto n = static_cast<std::uint32_t>(size);
    if (player_.answers_.write(&n, sizeof n, message, size))
        posted = true;
    else
        player_.droppedAnswers_.fetch_add(1, std::memory_order_relaxed);
}

void LivePlayer::waitForAnswers(int milliseconds) {
    timespec until{};
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    until.tv_sec += milliseconds / 1000 + until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    while (sem_timedwait(&answered_, &until) != 0 && errno == EINTR) {
    }
}

void LivePlayer::wake() {
    sem_post(&answered_);
}

bool LivePlayer::takeAnswer(std::vector<std::uint8_t>& message) {
    std::uint32_t size = 0;
    if (answers_.readable() < sizeof size) return false;
    answers_.peek(0, &size, sizeof size);
    message.resize(size);
    answers_.peek(sizeof size, message.data(), size);
    answers_.skip(sizeof size + size);
    return true;
}

} // namespace orvsynth
