// What passes between the threads that feed a live module and its audio thread, both ways.
#pragma once

#include "byte_ring.h"

#include <orvialsynth/synth.h>

#include <semaphore.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvsynth {

using win::jack::ByteRing;

// The audio thread takes no lock and allocates nothing here: the bytes come in through one ring,
// each run stamped with the frame from which it is to be heard, and the answers leave through
// another. Frames are counted on the output's own clock, modulo 2^32.
class LivePlayer {
  public:
    static constexpr std::size_t eventRingBytes = 1 << 20; // a whole set-up sent at once fits
    static constexpr std::size_t answerRingBytes = 1 << 16;
    // An event stamped further ahead than this came from another clock: it is played at once
    // rather than held (and everything behind it with it).
    static constexpr std::int32_t horizonFrames = 1 << 16;

    explicit LivePlayer(std::size_t eventBytes = eventRingBytes,
                        std::size_t answerBytes = answerRingBytes);
    ~LivePlayer();
    LivePlayer(const LivePlayer&) = delete;
    LivePlayer& operator=(const LivePlayer&) = delete;

    // Two feeders may run at once, one on each of the two rings (a JACK client's process thread
    // and any other thread, one at a time); the period takes from both in the order of their
    // frames.
    static constexpr int feeders = 2;

    // Feeding thread: bytes to be heard from `frame` on. False when the ring is full because the
    // audio thread is that far behind: the bytes are dropped and counted.
    bool feed(const std::uint8_t* data, std::size_t size, std::uint32_t frame, int feeder = 0);

    // Audio thread: the frames from `start` on, each event acting at its own frame (one already
    // due, at the first frame not yet rendered), then the module's answers into their ring.
    void period(Synth& synth, float* left, float* right, std::size_t frames, std::uint32_t start);

    // Answer thread: waits up to `milliseconds` for the audio thread to post answers (or wake()).
    void waitForAnswers(int milliseconds);
    void wake();
    // Answer thread: the next whole message the module sent; false when none waits.
    bool takeAnswer(std::vector<std::uint8_t>& message);

    std::size_t droppedEvents() const { return droppedEvents_.load(std::memory_order_relaxed); }
    std::size_t droppedAnswers() const { return droppedAnswers_.load(std::memory_order_relaxed); }

  private:
    struct EventHead {
        std::uint32_t frame;
        std::uint32_t size;
    };
    // The module's answers straight into their ring, as it makes them during a period.
    class IntoRing final : public AnswerSink {
      public:
        explicit IntoRing(LivePlayer& player) : player_(player) {}
        void answer(const std::uint8_t* message, std::size_t size) override;
        bool posted = false;

      private:
        LivePlayer& player_;
    };

    ByteRing events_[feeders];
    ByteRing answers_;
    IntoRing intoRing_{*this};
    sem_t answered_;
    std::atomic<std::size_t> droppedEvents_{0};
    std::atomic<std::size_t> droppedAnswers_{0};
};

} // namespace orvsynth
