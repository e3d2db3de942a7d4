// The sound of the module: libfluidsynth with the card's parts, tunings, voice reserve, drum
// notes and effects on top. Knows nothing of MIDI bytes: the interpreter calls it as its Sound,
// and counts and answers what it reads.
#pragma once

#include "echo.h"
#include "effect_macros.h"
#include "sound.h"

#include <orvialsynth/synth.h>

#include <cstdint>
#include <string>
#include <vector>

typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_voice_t fluid_voice_t;

namespace orvsynth {

// The parts' channels, then channels of drum notes with settings of their own: as many as
// fluidsynth has.
inline constexpr int fluidChannels = 256;
// fluidsynth mixes channel c into audio group c % audioGroups, and each group costs every block
// whether it sounds or not: the parts' 16, then groups of drum notes, each taken by one drum part
// (a note's channel lies in a group of its part, so the group is mixed with that part's pan).
inline constexpr int audioGroups = 24;
inline constexpr int noNote = -1;

// One drum note's own settings; -1: the instrument's own.
struct DrumNote {
    int pitch = -1; // -64..63 + 64, semitones
    int pan = -1;   // -64..63 + 64
    int level = -1; // 0..127
    int chorusSend = -1;
    int reverbSend = -1;

    bool edited() const {
        return pitch >= 0 || pan >= 0 || level >= 0 || chorusSend >= 0 || reverbSend >= 0;
    }
};

class Engine final : public Sound {
  public:
    Engine() = default;
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool start(const Options& options, std::string* error);

    void gsReset() override;
    void render(float* left, float* right, std::size_t frames);

    void noteOn(int channel, int key, int velocity) override;
    void noteOff(int channel, int key) override;
    void keyPressure(int channel, int key, int value) override;
    void controller(int channel, int number, int value) override;
    void program(int channel, int number) override;
    void channelPressure(int channel, int value) override;
    void pitchBend(int channel, int value) override;
    void bendRange(int channel, int semitones) override;
    void coarseTune(int channel, int value) override;
    void fineTune(int channel, int value) override;
    void resetControllers(int channel) override;
    bool drumNote(int channel, int note, int slot, int value) override;

    bool setPartValue(int part, int slot, int value) override;
    void setRxChannel(int part, int channel) override;
    void setDrumPart(int part, bool drum) override;
    void setVoiceReserve(int part, int voices) override;
    void setMasterTune(int value) override;
    void setKeyShift(int value) override;
    void setReverb(int slot, int value) override;
    void setChorus(int slot, int value) override;

    bool setGsValue(int part, int slot, int value) override;
    int gsValue(int part, int slot) const override;
    bool partNrpn(int channel, int slot, int value) override;

    const PartState& part(int p) const override { return parts_[p]; }
    int masterTune() const override { return masterTune_; }
    int keyShift() const override { return keyShift_; }
    const ReverbState& reverb() const override { return reverb_; }
    const ChorusState& chorus() const override { return chorus_; }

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
    int freeNoteChannel(int p);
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
    int noteChannel_[partCount][128]; // a drum note's channel of its own in a part, -1 for none
    int noteOfChannel_[fluidChannels] = {};
    int owner_[fluidChannels];    // the part whose sound a channel is, -1 for none
    int groupOwner_[audioGroups]; // the part whose pan mixes a group, -1 for none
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
