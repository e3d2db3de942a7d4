// The timing of a 31 250-baud MIDI cable. Ports today take bytes as fast as we hand them over;
// a sound module behind a real cable does not, so every open output keeps the time its cable
// would be free again and callers wait for it.
#pragma once

#include <chrono>
#include <cstddef>

namespace win::detail::midi {

using CableDuration = std::chrono::nanoseconds;
using CableTime = std::chrono::time_point<std::chrono::steady_clock, CableDuration>;

// 31 250 baud with a start and a stop bit around each byte.
constexpr long kCableBytesPerSecond = 3125;
// Longest single sleep while a caller polls a block that is still on its way: a message of the
// editor's lists is on the wire for a few milliseconds and is waited for with one wake-up, while a
// long bulk block still answers its caller several times a second.
constexpr CableDuration kLongestPollSleep = std::chrono::milliseconds(100);
// A block counts as sent once its last bytes sit in the interface's transmit buffer, as with a
// real UART: the sender can hand over the next message while they go out, so its wake-up does
// not leave the cable idle after every block.
constexpr std::size_t kTransmitBufferBytes = 4;
// Short messages go into a transmit buffer of this size while earlier bytes are still on the
// wire, as a UART with a FIFO takes them.
constexpr std::size_t kShortMessageBufferBytes = 16;

// 1/3125 s is exactly 320 µs, so the arithmetic stays in whole nanoseconds.
constexpr CableDuration cableTime(std::size_t bytes) {
    return CableDuration(static_cast<CableDuration::rep>(bytes) * 1'000'000'000 /
                         kCableBytesPerSecond);
}

// Where the time comes from; tests put a clock of their own here.
class CableTimer {
  public:
    virtual ~CableTimer() = default;
    virtual CableTime now() = 0;
    virtual void sleepFor(CableDuration d) = 0;
};

// The steady clock and a real sleep.
CableTimer& steadyTimer();

class Cable {
  public:
    explicit Cable(CableTimer& timer = steadyTimer()) : timer_(timer) {}

    // Sleeps (never spins) until everything handed over before has left the cable. Returns
    // when the next bytes start on the wire: the moment the cable came free when the caller had
    // to wait (bytes queued behind others follow them back to back, so no oversleep of ours
    // stretches the cable's time), otherwise now.
    CableTime waitUntilFree();
    // For a short message: returns at once while it fits into the transmit buffer behind what is
    // still on the wire; when the buffer is full, sleeps until only a quarter of it is left, so a
    // run of short messages costs one sleep per few messages rather than one each. Behind a pause
    // (or for bytes that do not fit at all) it waits until the cable is free, as waitUntilFree.
    // Returns when the bytes start on the wire, back to back behind the others.
    CableTime waitForRoom(std::size_t bytes);
    // Books bytes handed to the port that start at start (from waitUntilFree): they hold the
    // cable for their transfer time plus pauseAfter. Returns the moment it is free again.
    CableTime book(CableTime start, std::size_t bytes,
                   CableDuration pauseAfter = CableDuration::zero());
    // For a caller polling a block due at doneAt: false once no more than the transmit buffer
    // is left of it; otherwise sleeps until then (at most kLongestPollSleep) and answers true, so
    // a loop without a pause of its own wakes about once per block and leaves the processor alone.
    bool stillBusy(CableTime doneAt);

    CableTime freeAt() const { return freeAt_; }
    CableTime now() { return timer_.now(); }

  private:
    CableTimer& timer_;
    CableTime freeAt_{};
    bool pauseAhead_ = false; // the last booking ends in a pause the module must get
};

} // namespace win::detail::midi
