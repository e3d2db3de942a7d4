// The parts' tuning and modulation: channel generators that add to every voice of the part.
#include "engine_shared.h"

namespace orvsynth {

namespace {
constexpr double vibratoBaseHz = 8.176; // the SoundFont's vibrato LFO at 0 cents
} // namespace

void Engine::applyTuning(int p) {
    const PartState& s = parts_[p];
    // GS master and part key shift move the melodic parts only; the drum set keeps its notes.
    const int shift = s.drum ? 0 : keyShift_ - 64 + s.keyShift - 64;
    const double bend = (s.bend - 8192) / 8192.0 * s.bendRange * 100.0;
    const double cents = (masterTune_ - 1024) / 10.0 + (s.fineTune - 8192) * 100.0 / 8192.0 + bend;
    setGen(p, GEN_COARSETUNE, static_cast<float>(s.coarseTune - 64 + shift));
    setGen(p, GEN_FINETUNE, static_cast<float>(cents));
}

void Engine::applyModulation(int p) {
    const PartState& s = parts_[p];
    const double mod = s.modulation / 127.0;
    const double caf = s.pressure / 127.0;
    // Pitch depth 0..127 is 0..600 cents of vibrato at full modulation or pressure.
    const double depth = (s.modLfoPitch * mod + s.cafLfoPitch * caf) * 600.0 / 127.0;
    // Rate -64..63 is -10..+10 Hz at full modulation or pressure, on the LFO's own rate.
    const double hz = ((s.modLfoRate - 64) * mod + (s.cafLfoRate - 64) * caf) * 10.0 / 64.0;
    const double rate = 1200.0 * std::log2(clampd(vibratoBaseHz + hz, 0.1, 40.0) / vibratoBaseHz);
    // Cutoff -64..63 is -9600..+9600 cents at full pressure.
    const double cutoff = (s.cafTvfCutoff - 64) * 9600.0 / 64.0 * caf;
    // Amplitude -64..63 is -100..+100 % at full pressure.
    const double gain = 1.0 + (s.cafAmplitude - 64) / 64.0 * caf;
    // The GS tone modify values change the tone's own LFO and filter from there: rate -64..63
    // is half to twice the rate, depth adds -100..+98 cents (never below none), cutoff moves
    // -4800..+4725 cents, resonance adds -25.6..+25.2 dB.
    const int* tone = s.toneModify;
    const double toneDepth = std::max(0.0, depth + (tone[1] - 64) * 100.0 / 64.0);
    const double toneRate = rate + (tone[0] - 64) * 1200.0 / 64.0;
    setGen(p, GEN_VIBLFOTOPITCH, static_cast<float>(toneDepth));
    setGen(p, GEN_VIBLFOFREQ, static_cast<float>(toneRate));
    setGen(p, GEN_FILTERFC, static_cast<float>(cutoff + (tone[2] - 64) * 75.0));
    setGen(p, GEN_FILTERQ, static_cast<float>((tone[3] - 64) * 4.0));
    setGen(p, GEN_ATTENUATION, static_cast<float>(attenuationOf(gain)));
}

// A part's generator, on its own channel and on the note channels it plays through, there with
// the note's own settings added.
void Engine::setGen(int p, int gen, float value) {
    partGens_[p][gen] = value;
    fl->fluid_synth_set_gen(synth_, p, gen, value);
    for (int c = partCount; c < fluidChannels; ++c)
        if (owner_[c] == p) fl->fluid_synth_set_gen(synth_, c, gen, value + noteGen(c, gen));
}

} // namespace orvsynth
