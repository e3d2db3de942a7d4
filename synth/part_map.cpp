// The card's part map and the GS system tunings.
#include "engine_shared.h"

namespace orvsynth {

bool Engine::setPartValue(int p, int slotIndex, int value) {
    int PartState::*member = memberOf(partSlots, slotIndex);
    if (!member) return false;
    parts_[p].*member = value;
    applyModulation(p);
    return true;
}

void Engine::setRxChannel(int p, int channel) {
    // Notes held on the old channel would never hear their note-off.
    fl->fluid_synth_all_notes_off(synth_, p);
    held_.erase(
        std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.part == p; }),
        held_.end());
    parts_[p].rxChannel = channel;
}

void Engine::setDrumPart(int p, bool drum) {
    parts_[p].drum = drum;
    parts_[p].drumMap = drum ? std::max(1, parts_[p].drumMap) : 0;
    fl->fluid_synth_set_channel_type(synth_, p, drum ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    fl->fluid_synth_bank_select(synth_, p, drum ? 128 : 0);
    fl->fluid_synth_program_change(synth_, p, 0);
    applyTuning(p);
}

void Engine::setVoiceReserve(int p, int voices) {
    parts_[p].voiceReserve = voices;
}

void Engine::setMasterTune(int value) {
    masterTune_ = value;
    for (int p = 0; p < partCount; ++p)
        applyTuning(p);
}

void Engine::setKeyShift(int value) {
    keyShift_ = value;
    for (int p = 0; p < partCount; ++p)
        applyTuning(p);
}

} // namespace orvsynth
