// The time of a MIDI file's ticks: its division and the tempo changes met so far, as a player
// keeps them.
#pragma once

#include "smf_reader.h"

#include <cstdint>

namespace orvgs {

inline constexpr std::uint32_t defaultMicrosPerQuarter = 500000; // 120 beats a minute

class MidiClock {
  public:
    // False, and the clock stays unusable, for a division that times nothing: 0 ticks per
    // quarter note, or SMPTE with 0 frames a second or 0 ticks a frame.
    bool setDivision(int division);
    bool usable() const { return perTickAtTempo_ > 0 || smpteTick_ > 0; }

    // A tempo meta event (FF 51 03 tt tt tt) changes the tempo from its tick on; the others,
    // a tempo of 0 and events of SMPTE files (timed by frames alone) change nothing. Events come
    // in the order of their ticks, as the file reader delivers them.
    void take(const MetaEvent& meta);

    // The time of a tick at or after the last tempo change, in seconds from the start.
    double secondsAt(std::int64_t tick) const;

  private:
    double perTickAtTempo_ = 0; // seconds per tick per microsecond of a quarter note
    double smpteTick_ = 0;      // seconds per tick of an SMPTE division
    std::uint32_t tempo_ = defaultMicrosPerQuarter;
    std::int64_t changedAt_ = 0; // the tick of the last tempo change
    double secondsThen_ = 0;     // and its time
};

} // namespace orvgs
