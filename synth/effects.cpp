// Reverb, echo and chorus: the card's effect block or the GS one, whichever was written last.
#include "engine_shared.h"

namespace orvsynth {

void Engine::setReverb(int slotIndex, int value) {
    int ReverbState::*member = memberOf(reverbSlots, slotIndex);
    if (!member) return;
    reverb_.*member = value;
    gsReverbHeard_ = false;
    applyReverb();
}

void Engine::setChorus(int slotIndex, int value) {
    int ChorusState::*member = memberOf(chorusSlots, slotIndex);
    if (!member) return;
    chorus_.*member = value;
    gsChorusHeard_ = false;
    applyChorus();
}

namespace {
// The rooms of types 0..5: fluidsynth's room size and damping at reverb time 64.
struct Room {
    double size;
    double damp;
};
constexpr Room rooms[6] = {{0.35, 0.5}, {0.5, 0.4},   {0.6, 0.6},
                           {0.75, 0.3}, {0.85, 0.25}, {0.7, 0.1}};
} // namespace

// What the reverb plays: the card's settings, or the GS ones in the card's terms (the GS time is
// the delay time of the delay characters).
ReverbState Engine::heardReverb() const {
    if (!gsReverbHeard_) return reverb_;
    const GsReverb& g = gsReverb_;
    return ReverbState{g.character, g.level, g.time, g.time, g.feedback};
}

ChorusState Engine::heardChorus() const {
    if (!gsChorusHeard_) return chorus_;
    const GsChorus& g = gsChorus_;
    return ChorusState{g.level, g.feedback, g.delay, g.rate, g.depth};
}

void Engine::applyReverb() {
    const ReverbState r = heardReverb();
    const bool echo = r.type == echoType || r.type == balancedEchoType;
    fl->fluid_synth_reverb_on(synth_, -1, echo ? 0 : 1);
    if (echo) {
        // Delay time 0..127 is 10..645 ms; feedback 0..127 lets each repeat keep 0..90 %.
        const std::size_t delay = static_cast<std::size_t>((10 + 5 * r.delayTime) * rate_ / 1000);
        echo_.set(delay, static_cast<float>(r.feedback * 0.9 / 127.0),
                  static_cast<float>(r.level / 127.0), r.type == balancedEchoType);
        return;
    }
    const Room room = rooms[std::clamp(r.type, 0, 5)];
    // Time 0..127 scales the room from a fifth to twice its size (capped at fluidsynth's 1).
    const double size = clampd(room.size * std::pow(2.0, (r.time - 64) / 40.0), 0.0, 1.0);
    fl->fluid_synth_set_reverb_group_roomsize(synth_, -1, size);
    // The GS pre-LPF, which fluidsynth's reverb lacks, darkens the tail instead.
    const double preLpf = gsReverbHeard_ ? gsReverb_.preLpf / 7.0 : 0.0;
    fl->fluid_synth_set_reverb_group_damp(synth_, -1, room.damp + (1.0 - room.damp) * 0.8 * preLpf);
    fl->fluid_synth_set_reverb_group_width(synth_, -1, 1.0);
    fl->fluid_synth_set_reverb_group_level(synth_, -1, r.level / 127.0);
    echo_.clear();
}

void Engine::applyChorus() {
    const ChorusState c = heardChorus();
    fl->fluid_synth_set_chorus_group_nr(synth_, -1, 3);
    // Level 0..127 is fluidsynth's 0..2; rate 0..127 is 0.1..5 Hz; depth 0..127 is 0..20 ms of
    // sweep, to which delay 0..127 adds 0..10 ms (fluidsynth's chorus sweeps around its depth).
    fl->fluid_synth_set_chorus_group_level(synth_, -1, c.level * 2.0 / 127.0);
    fl->fluid_synth_set_chorus_group_speed(synth_, -1, 0.1 + c.rate * 4.9 / 127.0);
    fl->fluid_synth_set_chorus_group_depth(synth_, -1,
                                           c.depth * 20.0 / 127.0 + c.delay * 10.0 / 127.0);
    fl->fluid_synth_set_chorus_group_type(synth_, -1, FLUID_CHORUS_MOD_SINE);
}

} // namespace orvsynth
