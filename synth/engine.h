// The sound of the module: libfluidsynth with the card's parts, tunings, voice reserve, drum
// notes and effects on top. Knows nothing of MIDI bytes; the interpreter calls it.
#pragma once

#include "echo.h"
#include "effect_macros.h"

#include <orvialsynth/synth.h>

#include <cstdint>
#include <string>
#include <vector>

typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_voice_t fluid_voice_t;

namespace orvsynth {

inline constexpr int partCount = 16;
// The parts' channels, then one for each drum note with settings of its own.
inline constexpr int fluidChannels = 80;
inline constexpr int noNote = -1;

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

// One drum note's own settings; -1: the instrument's own.
struct DrumNote {
    int pitch = -1; // -64..63 + 64, semitones
    int pan = -1;   // -64..63 + 64
    int level = -1; // 0..127
    int chorusSend = -1;
    int reverbSend = -1;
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

class Engine {
  public:
    Engine() = default;
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool start(const Options& options, std::string* error);

    void gsReset();
    void render(float* left, float* right, std::size_t frames);

    // Channel messages arrive at every part that receives on their channel 1..16.
    void noteOn(int channel, int key, int velocity);
    void noteOff(int channel, int key);
    void keyPressure(int channel, int key, int value);
    void controller(int channel, int number, int value);
    void program(int channel, int number);
    void channelPressure(int channel, int value);
    void pitchBend(int channel, int value); // 0..16383
    void bendRange(int channel, int semitones);
    void coarseTune(int channel, int value);
    void fineTune(int channel, int value);
    void resetControllers(int channel);
    void drumNote(int channel, int note, int slot, int value); // slot as the drum entry has it

    // The card's own part map and GS system settings.
    void setPartValue(int part, int slot, int value); // a channel entry's slot of the part
    void setRxChannel(int part, int channel);
    void setDrumPart(int part, bool drum);
    void setVoiceReserve(int part, int voices);
    void setMasterTune(int value);
    void setKeyShift(int value);
    void setReverb(int slot, int value);
    void setChorus(int slot, int value);

    // The GS values no entry holds (gsSlot::..): of part 0..15, or of the system for part -1.
    void setGsValue(int part, int slot, int value);
    int gsValue(int part, int slot) const;
    void partNrpn(int channel, int slot, int value); // a tone modify value, on every part

    // Current values, for the answers to data requests: each as the entry stores it.
    const PartState& part(int p) const { return parts_[p]; }
    int masterTune() const { return masterTune_; }
    int keyShift() const { return keyShift_; }
    const ReverbState& reverb() const { return reverb_; }
    const ChorusState& chorus() const { return chorus_; }

    std::size_t ignored = 0;
    std::vector<std::uint8_t> answers;

  private:
    struct Held {
        int part;
        int channel; // fluidsynth's: the part's, or the drum note's own
        int key;
        std::uint64_t order;
        bool released; // let go while the pedal holds it
    };

    template <class F> void forParts(int channel, F&& f);
    void applyTuning(int p);
    void applyModulation(int p);
    void applyReverb();
    void applyChorus();
    void startNote(int p, int key, int velocity);
    void makeRoomFor(int p);
    void silenceNote(const Held& h);
    void setGen(int p, int gen, float value);
    float noteGen(int c, int gen) const;
    void takeNoteChannel(int p, int c);
    int channelFor(int p, int key) const;
    void releaseHeld(int p, int key);
    void controllerOnPart(int p, int number, int value);
    void sendCc(int p, int number, int value);
    void shapeNewVoices(int p, int c, int key);
    ReverbState heardReverb() const;
    ChorusState heardChorus() const;

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int voices_ = cardVoices;
    int rate_ = sampleRate; // samples per second, as the audio output runs
    PartState parts_[partCount];
    DrumNote drumNotes_[128];
    float partGens_[partCount][64] = {};
    int channelOfNote_[128];
    int noteOfChannel_[fluidChannels] = {};
    int owner_[fluidChannels]; // the part whose sound a channel is, -1 for none
    int nextNoteChannel_ = partCount;
    int masterTune_ = 1024;
    int keyShift_ = 64;
    ReverbState reverb_;
    ChorusState chorus_;
    // The card's effect block and the GS one drive the same reverb and chorus: whichever was
    // written last is heard; a GS reset makes it the GS one.
    GsReverb gsReverb_;
    GsChorus gsChorus_;
    bool gsReverbHeard_ = true;
    bool gsChorusHeard_ = true;
    int masterVolume_ = 127;
    int masterPan_ = 64;
    std::vector<fluid_voice_t*> voiceList_;
    std::vector<Held> held_;
    std::uint64_t order_ = 0;
    Echo echo_;
    std::vector<float> buffers_; // the parts' dry outputs and the effects' wet ones
};

} // namespace orvsynth
