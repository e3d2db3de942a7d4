// The channel messages besides the notes: controllers, program, pressure, bend and the RPN tunings.
#include "engine_shared.h"
#include "midi_numbers.h"

namespace orvsynth {

void Engine::keyPressure(int channel, int key, int value) {
    forParts(channel, [&](int p) { fl->fluid_synth_key_pressure(synth_, p, key, value); });
}

void Engine::controller(int channel, int number, int value) {
    forParts(channel, [&](int p) { controllerOnPart(p, number, value); });
}

void Engine::controllerOnPart(int p, int number, int value) {
    PartState& s = parts_[p];
    switch (number) {
    case midi::modulation:
        s.modulation = value;
        applyModulation(p);
        break;
    case midi::sustain:
        s.sustain = value >= 64;
        if (!s.sustain) {
            held_.erase(std::remove_if(held_.begin(), held_.end(),
                                       [&](const Held& h) { return h.part == p && h.released; }),
                        held_.end());
        }
        break;
    case midi::reverbSend:
        s.reverbSend = value;
        // fluidsynth adds the controller to the SoundFont's own send; at 0 a GS part is dry.
        setGen(p, GEN_REVERBSEND, value == 0 ? -1000.0f : 0.0f);
        break;
    case midi::chorusSend:
        s.chorusSend = value;
        break;
    case midi::volume:
        s.volume = value;
        break;
    case midi::bankSelect:
        s.bank = value;
        break;
    case midi::pan:
        s.pan = value;
        break;
    case midi::allSoundOff:
    case midi::allNotesOff:
        held_.erase(
            std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.part == p; }),
            held_.end());
        break;
    default:
        break;
    }
    sendCc(p, number, value);
}

void Engine::sendCc(int p, int number, int value) {
    fl->fluid_synth_cc(synth_, p, number, value);
    for (int c = partCount; c < fluidChannels; ++c)
        if (owner_[c] == p) fl->fluid_synth_cc(synth_, c, number, value);
}

void Engine::resetControllers(int channel) {
    forParts(channel, [&](int p) {
        PartState& s = parts_[p];
        s.modulation = 0;
        s.pressure = 0;
        s.sustain = false;
        s.bend = 8192;
        fl->fluid_synth_cc(synth_, p, midi::resetAll, 0);
        applyModulation(p);
        applyTuning(p);
    });
}

void Engine::program(int channel, int number) {
    forParts(channel, [&](int p) {
        parts_[p].program = number;
        fl->fluid_synth_program_change(synth_, p, number);
    });
}

void Engine::channelPressure(int channel, int value) {
    forParts(channel, [&](int p) {
        parts_[p].pressure = value;
        applyModulation(p);
    });
}

void Engine::pitchBend(int channel, int value) {
    forParts(channel, [&](int p) {
        parts_[p].bend = value;
        applyTuning(p);
    });
}

void Engine::bendRange(int channel, int semitones) {
    forParts(channel, [&](int p) {
        parts_[p].bendRange = semitones;
        applyTuning(p);
    });
}

void Engine::coarseTune(int channel, int value) {
    forParts(channel, [&](int p) {
        parts_[p].coarseTune = value;
        applyTuning(p);
    });
}

bool Engine::partNrpn(int channel, int slotIndex, int value) {
    bool taken = true;
    forParts(channel, [&](int p) { taken = setGsValue(p, slotIndex, value) && taken; });
    return taken;
}

void Engine::fineTune(int channel, int value) {
    forParts(channel, [&](int p) {
        parts_[p].fineTune = value;
        applyTuning(p);
    });
}

} // namespace orvsynth
