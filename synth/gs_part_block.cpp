// The GS values of the module that no entry holds: the part block, the system parameters and
// the effect macros, the tone modify values of the part NRPNs, and what they do to a new note.
#include "engine.h"

#include "fluid_api.h"
#include "message_table.h"
#include "midi_numbers.h"

#include <algorithm>
#include <cmath>

namespace orvsynth {

namespace gsSlot = orvgs::gsSlot;

namespace {

const FluidApi* fluid() {
    return fluidApi();
}

// The tone modify value of a slot, 0..7 (gsSlot::vibratoRate .. vibratoDelay).
int toneIndex(int slotIndex) {
    return slotIndex - gsSlot::vibratoRate;
}

bool isToneSlot(int slotIndex) {
    return slotIndex >= gsSlot::vibratoRate && slotIndex <= gsSlot::vibratoDelay;
}

// Timecents of a time in seconds.
double timecents(double seconds) {
    return 1200.0 * std::log2(seconds);
}

} // namespace

bool Engine::setGsValue(int p, int slotIndex, int value) {
    if (p < 0) {
        switch (slotIndex) {
        case gsSlot::masterVolume:
            masterVolume_ = value;
            return true;
        case gsSlot::masterPan:
            masterPan_ = value;
            return true;
        case gsSlot::reverbMacro:
            takeReverbMacro(gsReverb_, value);
            break;
        case gsSlot::reverbCharacter:
            gsReverb_.character = value;
            break;
        case gsSlot::reverbPreLpf:
            gsReverb_.preLpf = value;
            break;
        case gsSlot::reverbLevel:
            gsReverb_.level = value;
            break;
        case gsSlot::reverbTime:
            gsReverb_.time = value;
            break;
        case gsSlot::reverbFeedback:
            gsReverb_.feedback = value;
            break;
        case gsSlot::reverbPreDelay:
            gsReverb_.preDelay = value;
            break;
        case gsSlot::chorusMacro:
            takeChorusMacro(gsChorus_, value);
            break;
        case gsSlot::chorusPreLpf:
            gsChorus_.preLpf = value;
            break;
        case gsSlot::chorusLevel:
            gsChorus_.level = value;
            break;
        case gsSlot::chorusFeedback:
            gsChorus_.feedback = value;
            break;
        case gsSlot::chorusDelay:
            gsChorus_.delay = value;
            break;
        case gsSlot::chorusRate:
            gsChorus_.rate = value;
            break;
        case gsSlot::chorusDepth:
            gsChorus_.depth = value;
            break;
        case gsSlot::chorusToReverb:
            gsChorus_.toReverb = value;
            break;
        default:
            return false;
        }
        if (slotIndex <= gsSlot::reverbPreDelay) {
            gsReverbHeard_ = true;
            applyReverb();
        } else {
            gsChorusHeard_ = true;
            applyChorus();
        }
        return true;
    }
    PartState& s = parts_[p];
    if (isToneSlot(slotIndex)) {
        s.toneModify[toneIndex(slotIndex)] = value;
        applyModulation(p);
        return true;
    }
    switch (slotIndex) {
    case gsSlot::toneBank:
        s.bank = value;
        if (!s.drum) fluid()->fluid_synth_bank_select(synth_, p, value);
        return true;
    case gsSlot::toneProgram:
        s.program = value;
        fluid()->fluid_synth_program_change(synth_, p, value);
        return true;
    case gsSlot::rxChannel:
        setRxChannel(p, value + 1); // 00H..0FH channels 1..16, 10H none
        return true;
    case gsSlot::polyMode:
        s.poly = value == 1;
        return true;
    case gsSlot::rhythmPart:
        setDrumPart(p, value != 0);
        s.drumMap = value;
        return true;
    case gsSlot::keyShift:
        s.keyShift = value;
        applyTuning(p);
        return true;
    case gsSlot::level:
        controllerOnPart(p, midi::volume, value);
        return true;
    case gsSlot::velocityDepth:
        s.velocityDepth = value;
        return true;
    case gsSlot::velocityOffset:
        s.velocityOffset = value;
        return true;
    case gsSlot::pan:
        s.pan = value == 0 ? 64 : value; // 0 is "random": the centre
        return true;
    case gsSlot::keyLow:
        s.keyLow = value;
        return true;
    case gsSlot::keyHigh:
        s.keyHigh = value;
        return true;
    case gsSlot::chorusSend:
        controllerOnPart(p, midi::chorusSend, value);
        return true;
    case gsSlot::reverbSend:
        controllerOnPart(p, midi::reverbSend, value);
        return true;
    default:
        return false;
    }
}

int Engine::gsValue(int p, int slotIndex) const {
    if (p < 0) {
        switch (slotIndex) {
        case gsSlot::masterVolume:
            return masterVolume_;
        case gsSlot::masterPan:
            return masterPan_;
        case gsSlot::reverbMacro:
            return gsReverb_.macro;
        case gsSlot::reverbCharacter:
            return gsReverb_.character;
        case gsSlot::reverbPreLpf:
            return gsReverb_.preLpf;
        case gsSlot::reverbLevel:
            return gsReverb_.level;
        case gsSlot::reverbTime:
            return gsReverb_.time;
        case gsSlot::reverbFeedback:
            return gsReverb_.feedback;
        case gsSlot::reverbPreDelay:
            return gsReverb_.preDelay;
        case gsSlot::chorusMacro:
            return gsChorus_.macro;
        case gsSlot::chorusPreLpf:
            return gsChorus_.preLpf;
        case gsSlot::chorusLevel:
            return gsChorus_.level;
        case gsSlot::chorusFeedback:
            return gsChorus_.feedback;
        case gsSlot::chorusDelay:
            return gsChorus_.delay;
        case gsSlot::chorusRate:
            return gsChorus_.rate;
        case gsSlot::chorusDepth:
            return gsChorus_.depth;
        case gsSlot::chorusToReverb:
            return gsChorus_.toReverb;
        default:
            return 0;
        }
    }
    const PartState& s = parts_[p];
    if (isToneSlot(slotIndex)) return s.toneModify[toneIndex(slotIndex)];
    switch (slotIndex) {
    case gsSlot::toneBank:
        return s.bank;
    case gsSlot::toneProgram:
        return s.program;
    case gsSlot::rxChannel:
        return s.rxChannel - 1;
    case gsSlot::polyMode:
        return s.poly ? 1 : 0;
    case gsSlot::rhythmPart:
        return s.drumMap;
    case gsSlot::keyShift:
        return s.keyShift;
    case gsSlot::level:
        return s.volume;
    case gsSlot::velocityDepth:
        return s.velocityDepth;
    case gsSlot::velocityOffset:
        return s.velocityOffset;
    case gsSlot::pan:
        return s.pan;
    case gsSlot::keyLow:
        return s.keyLow;
    case gsSlot::keyHigh:
        return s.keyHigh;
    case gsSlot::chorusSend:
        return s.chorusSend;
    case gsSlot::reverbSend:
        return s.reverbSend;
    default:
        return 0;
    }
}

// The voices a note has just started: the tone modify times scale the tone's own envelope and
// vibrato delay. A time is scaled by 2^(value / 12)
// for -64..63 (1/40 .. 38 times); a longer one starts from at least `floor` seconds, so that a
// tone with next to no attack still gets a slow one.
void Engine::shapeNewVoices(int p, int c, int key) {
    const int* tone = parts_[p].toneModify;
    if (std::all_of(tone + 4, tone + 8, [](int t) { return t == 64; })) return;
    const FluidApi* f = fluid();
    f->fluid_synth_get_voicelist(synth_, voiceList_.data(), static_cast<int>(voiceList_.size()),
                                 -1);
    unsigned int newest = 0;
    bool found = false;
    for (fluid_voice_t* v : voiceList_) {
        if (!v) break;
        if (f->fluid_voice_get_channel(v) != c || f->fluid_voice_get_key(v) != key) continue;
        const unsigned int id = f->fluid_voice_get_id(v);
        if (!found || id > newest) newest = id;
        found = true;
    }
    if (!found) return;
    struct Time {
        int gen;
        int tone; // index into toneModify
        double floor;
    };
    static constexpr Time times[] = {
        {GEN_VOLENVATTACK, 4, 0.02}, {GEN_MODENVATTACK, 4, 0.02},  {GEN_VOLENVDECAY, 5, 0.1},
        {GEN_MODENVDECAY, 5, 0.1},   {GEN_VOLENVRELEASE, 6, 0.05}, {GEN_MODENVRELEASE, 6, 0.05},
        {GEN_VIBLFODELAY, 7, 0.02},
    };
    for (fluid_voice_t* v : voiceList_) {
        if (!v) break;
        if (f->fluid_voice_get_channel(v) != c || f->fluid_voice_get_key(v) != key ||
            f->fluid_voice_get_id(v) != newest)
            continue;
        for (const Time& t : times) {
            const int change = tone[t.tone] - 64;
            if (change == 0) continue;
            double own = f->fluid_voice_gen_get(v, t.gen);
            if (change > 0) own = std::max(own, timecents(t.floor));
            f->fluid_voice_gen_set(v, t.gen, static_cast<float>(own + change * 100.0));
            f->fluid_voice_update_param(v, t.gen);
        }
    }
    // A voice's changes wait in fluidsynth's queue until a call of the synth's own hands them
    // to the voices; rendering alone would not, and the note would start unchanged.
    int any = 0;
    f->fluid_synth_get_cc(synth_, c, 0, &any);
}

} // namespace orvsynth
