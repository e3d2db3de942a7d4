// What the interpreter needs of the sound: the effect of each message it reads, and the current
// values it answers data requests with. The engine is one; a test drives the interpreter with a
// small one of its own, without fluidsynth or a SoundFont.
#pragma once

#include "parts.h"
#include "setting_entry.h"

#include <cstddef>

namespace orvsynth {

using orvgs::partCount;

// What the card keeps of one part, in the values its messages carry (the entry's stored values).
struct PartState {
    int rxChannel = 0; // 1..16, 17 = none
    bool drum = false;
    int bend = 8192;       // the pitch wheel, 0..16383
    int bendRange = 2;     // RPN 0: semitones
    int coarseTune = 64;   // RPN 2: 40..88
    int fineTune = 8192;   // RPN 1: 14 bits, 8192 the centre
    int modLfoRate = 64;   // -64..63 + 64
    int modLfoPitch = 10;  // 0..127
    int cafTvfCutoff = 64; // -64..63 + 64
    int cafAmplitude = 64;
    int cafLfoRate = 64;
    int cafLfoPitch = 0;
    int modulation = 0;  // controller 1
    int pressure = 0;    // channel aftertouch
    int reverbSend = 40; // controller 91, for the echo's input
    int pan = 64;        // controller 10
    int voiceReserve = 0;
    bool sustain = false;
    // The GS part block, in the values its data sets carry.
    int volume = 100;   // controller 7, the part level
    int chorusSend = 0; // controller 93
    int bank = 0;       // controller 0 and the program: the tone number
    int program = 0;
    int drumMap = 0;   // use for rhythm part: 0 off, 1 map 1, 2 map 2
    int keyShift = 64; // 40..88
    int velocityDepth = 64;
    int velocityOffset = 64;
    int keyLow = 0;
    int keyHigh = 127;
    bool poly = true;
    // Tone modify, -64..63 + 64: vibrato rate, depth, TVF cutoff, resonance, attack, decay,
    // release, vibrato delay (40 1p 30..37, and the part NRPNs).
    int toneModify[8] = {64, 64, 64, 64, 64, 64, 64, 64};
};

struct ReverbState {
    int type = 4; // "Halle 2"
    int level = 64;
    int time = 64;
    int delayTime = 64;
    int feedback = 0;
};

// The card's chorus block as a reset leaves it (level 0: the GS chorus is heard until the card's
// block is written); not the values the editor's chorus dialog proposes for a new entry.
struct ChorusState {
    int level = 0;
    int feedback = 0;
    int delay = 80;
    int rate = 3;
    int depth = 19;
};

// Where the card's part map and effect block keep each slot of their entries: what a data set
// writes there and what an answer reads back.
template <class State> struct SlotMember {
    int slot;
    int State::*member;
};

inline constexpr SlotMember<PartState> partSlots[] = {
    {orvgs::slot::cafTvfCutoff, &PartState::cafTvfCutoff},
    {orvgs::slot::modLfoRate, &PartState::modLfoRate},
    {orvgs::slot::cafLfoRate, &PartState::cafLfoRate},
    {orvgs::slot::cafAmplitude, &PartState::cafAmplitude},
    {orvgs::slot::modLfoPitch, &PartState::modLfoPitch},
    {orvgs::slot::cafLfoPitch, &PartState::cafLfoPitch},
};

inline constexpr SlotMember<ReverbState> reverbSlots[] = {
    {orvgs::slot::reverbType, &ReverbState::type},
    {orvgs::slot::reverbLevel, &ReverbState::level},
    {orvgs::slot::reverbTime, &ReverbState::time},
    {orvgs::slot::reverbDelayTime, &ReverbState::delayTime},
    {orvgs::slot::reverbFeedback, &ReverbState::feedback},
};

inline constexpr SlotMember<ChorusState> chorusSlots[] = {
    {orvgs::slot::chorusLevel, &ChorusState::level},
    {orvgs::slot::chorusFeedback, &ChorusState::feedback},
    {orvgs::slot::chorusDelay, &ChorusState::delay},
    {orvgs::slot::chorusRate, &ChorusState::rate},
    {orvgs::slot::chorusDepth, &ChorusState::depth},
};

// The member a slot is kept in; nullptr for a slot the block keeps nothing of.
template <class State, std::size_t n>
constexpr int State::*memberOf(const SlotMember<State> (&table)[n], int slotIndex) {
    for (const SlotMember<State>& s : table)
        if (s.slot == slotIndex) return s.member;
    return nullptr;
}

class Sound {
  public:
    virtual ~Sound() = default;

    virtual void gsReset() = 0;

    // Channel messages arrive at every part that receives on their channel 1..16.
    virtual void noteOn(int channel, int key, int velocity) = 0;
    virtual void noteOff(int channel, int key) = 0;
    virtual void keyPressure(int channel, int key, int value) = 0;
    virtual void controller(int channel, int number, int value) = 0;
    virtual void program(int channel, int number) = 0;
    virtual void channelPressure(int channel, int value) = 0;
    virtual void pitchBend(int channel, int value) = 0; // 0..16383
    virtual void bendRange(int channel, int semitones) = 0;
    virtual void coarseTune(int channel, int value) = 0;
    virtual void fineTune(int channel, int value) = 0;
    virtual void resetControllers(int channel) = 0;
    // A drum note's slot as the drum entry has it. False when the module has no use for it: no
    // part on the channel plays drums, more notes are edited than it has channels, or the slot
    // is none it keeps.
    virtual bool drumNote(int channel, int note, int slot, int value) = 0;

    // The card's own part map and GS system settings.
    virtual bool setPartValue(int part, int slot, int value) = 0; // false: a slot it keeps not
    virtual void setRxChannel(int part, int channel) = 0;
    virtual void setDrumPart(int part, bool drum) = 0;
    virtual void setVoiceReserve(int part, int voices) = 0;
    virtual void setMasterTune(int value) = 0;
    virtual void setKeyShift(int value) = 0;
    virtual void setReverb(int slot, int value) = 0;
    virtual void setChorus(int slot, int value) = 0;

    // The GS values no entry holds (gsSlot::..): of part 0..15, or of the system for part -1.
    // False for a slot the module keeps nothing of.
    virtual bool setGsValue(int part, int slot, int value) = 0;
    virtual int gsValue(int part, int slot) const = 0;
    // A tone modify value, on every part of the channel; false when one of them had no use for it.
    virtual bool partNrpn(int channel, int slot, int value) = 0;

    // Current values, for the answers to data requests: each as the entry stores it.
    virtual const PartState& part(int p) const = 0;
    virtual int masterTune() const = 0;
    virtual int keyShift() const = 0;
    virtual const ReverbState& reverb() const = 0;
    virtual const ChorusState& chorus() const = 0;
};

} // namespace orvsynth
