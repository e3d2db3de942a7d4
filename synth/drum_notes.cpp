// Drum notes of their own: a fluidsynth channel per edited note, a copy of its drum part's.
#include "engine_shared.h"

#include "setting_entry.h"

namespace orvsynth {

namespace slot = orvgs::slot;

namespace {
// What a note channel takes over from its drum part.
constexpr int mirroredControllers[] = {0, 1, 7, 11, 32, 64, 66, 67, 71, 72, 73, 74, 91, 93};
constexpr int partGenerators[] = {GEN_COARSETUNE, GEN_FINETUNE, GEN_VIBLFOTOPITCH, GEN_VIBLFOFREQ,
                                  GEN_FILTERFC,   GEN_FILTERQ,  GEN_ATTENUATION};
constexpr int noteGenerators[] = {GEN_PAN, GEN_REVERBSEND, GEN_CHORUSSEND};
} // namespace

// What the note's own settings add to its part's generators (fluidsynth's generators of a
// channel add to those of the instrument).
float Engine::noteGen(int c, int gen) const {
    const DrumNote& d = drumNotes_[noteOfChannel_[c]];
    switch (gen) {
    case GEN_COARSETUNE:
        return d.pitch >= 0 ? static_cast<float>(d.pitch - 64) : 0.0f;
    case GEN_ATTENUATION:
        return d.level >= 0
                   ? static_cast<float>(attenuationOf((d.level / 127.0) * (d.level / 127.0)))
                   : 0.0f;
    case GEN_PAN:
        return d.pan >= 0 ? static_cast<float>((d.pan - 64) * 1000.0 / 64.0) : 0.0f;
    case GEN_REVERBSEND:
        return d.reverbSend >= 0 ? static_cast<float>(d.reverbSend * 1000.0 / 127.0) : 0.0f;
    case GEN_CHORUSSEND:
        return d.chorusSend >= 0 ? static_cast<float>(d.chorusSend * 1000.0 / 127.0) : 0.0f;
    default:
        return 0.0f;
    }
}

// The note's channel made a copy of the drum part's: its drum set, controllers and generators,
// with the note's own settings on top.
void Engine::takeNoteChannel(int p, int c) {
    owner_[c] = p;
    int font = 0, bank = 0, preset = 0;
    fl->fluid_synth_set_channel_type(synth_, c, CHANNEL_TYPE_DRUM);
    if (fl->fluid_synth_get_program(synth_, p, &font, &bank, &preset) == FLUID_OK)
        fl->fluid_synth_program_select(synth_, c, font, bank, preset);
    for (int number : mirroredControllers) {
        int value = 0;
        if (fl->fluid_synth_get_cc(synth_, p, number, &value) == FLUID_OK)
            fl->fluid_synth_cc(synth_, c, number, value);
    }
    for (int gen : partGenerators)
        fl->fluid_synth_set_gen(synth_, c, gen, partGens_[p][gen] + noteGen(c, gen));
    for (int gen : noteGenerators)
        fl->fluid_synth_set_gen(synth_, c, gen, partGens_[p][gen] + noteGen(c, gen));
}

// A free channel for a drum note of part p, in a group mixed with p's pan: first among those
// fluidsynth mixes into the part's own group, then in a group of drum notes p has taken or takes
// now. -1 when none is left: the note keeps the part's sound.
int Engine::freeNoteChannel(int p) {
    auto freeIn = [&](int g) {
        for (int c = g; c < fluidChannels; c += audioGroups)
            if (owner_[c] < 0) return c;
        return -1;
    };
    int c = freeIn(p);
    for (int g = partCount; c < 0 && g < audioGroups; ++g)
        if (groupOwner_[g] == p) c = freeIn(g);
    for (int g = partCount; c < 0 && g < audioGroups; ++g) {
        if (groupOwner_[g] >= 0) continue;
        groupOwner_[g] = p;
        c = freeIn(g);
    }
    return c;
}

bool Engine::drumNote(int channel, int note, int slotIndex, int value) {
    if (note < 0 || note > 127) return false;
    bool drumHere = false;
    forParts(channel, [&](int p) { drumHere = drumHere || parts_[p].drum; });
    if (!drumHere) return false;
    DrumNote& d = drumNotes_[note];
    switch (slotIndex) {
    case slot::drumPitch:
        d.pitch = value;
        break;
    case slot::drumPan:
        d.pan = value;
        break;
    case slot::drumLevel:
        d.level = value;
        break;
    case slot::drumChorusSend:
        d.chorusSend = value;
        break;
    case slot::drumReverbSend:
        d.reverbSend = value;
        break;
    default:
        return false;
    }
    return true;
}

} // namespace orvsynth
