// Ticks to seconds through the division and the tempo map.
#include "midi_clock.h"

namespace orvgs {

bool MidiClock::setDivision(int division) {
    perTickAtTempo_ = smpteTick_ = 0;
    if (division & 0x8000) {
        // The high byte is minus the frame rate; "29" is the drop-frame rate of 29.97.
        const int fps = 256 - ((division >> 8) & 0xFF);
        const int ticks = division & 0xFF;
        if (fps <= 0 || fps >= 128 || ticks == 0) return false;
        smpteTick_ = 1.0 / ((fps == 29 ? 29.97 : fps) * ticks);
        return true;
    }
    if (division <= 0) return false;
    perTickAtTempo_ = 1e-6 / division;
    return true;
}

void MidiClock::take(const MetaEvent& meta) {
    if (meta.type != metaTempo || meta.size != 3 || smpteTick_ > 0) return;
    const std::uint32_t tempo = meta.data[0] << 16 | meta.data[1] << 8 | meta.data[2];
    if (tempo == 0) return;
    if (meta.tick > changedAt_) {
        secondsThen_ = secondsAt(meta.tick);
        changedAt_ = meta.tick;
    }
    tempo_ = tempo;
}

double MidiClock::secondsAt(std::int64_t tick) const {
    if (smpteTick_ > 0) return static_cast<double>(tick) * smpteTick_;
    return secondsThen_ + static_cast<double>(tick - changedAt_) * tempo_ * perTickAtTempo_;
}

} // namespace orvgs
