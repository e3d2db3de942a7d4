// The module's sound on libfluidsynth: one fluidsynth channel and audio group per part, our own
// voice reserve, drum notes, tunings, modulation and echo on top of fluidsynth's voices.
#include "engine.h"

#include "fluid_api.h"
#include "midi_numbers.h"
#include "setting_entry.h"
#include "soundfont_file.h"
#include "texts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace orvsynth {

namespace slot = orvialst::slot;

namespace {

const FluidApi* fl = nullptr; // bound by the first start

constexpr int drumPartAddress = 0;
// fluidsynth renders in blocks of its own; we hand it at most this many frames at once so the
// parts' buffers stay small.
constexpr std::size_t chunk = 256;
constexpr int outputs = 2 * fluidChannels; // each channel's left and right
constexpr int effects = 4;                 // reverb left/right, chorus left/right (wet)
// fluidsynth's voices for each of the card's: a note of a stereo sample takes two, and as many
// again may still ring out after their notes have ended. Past that fluidsynth ends the quietest
// tails; the card's notes themselves the reserve decides. Each voice costs while it sounds, and
// a limit far above what can sound let thousands of inaudible tails be rendered.
constexpr int fluidVoicesPerNote = 4;
constexpr double vibratoBaseHz = 8.176; // the SoundFont's vibrato LFO at 0 cents
// What a note channel takes over from its drum part.
constexpr int mirroredControllers[] = {0, 1, 7, 11, 32, 64, 66, 67, 71, 72, 73, 74, 91, 93};
constexpr int partGenerators[] = {GEN_COARSETUNE, GEN_FINETUNE, GEN_VIBLFOTOPITCH, GEN_VIBLFOFREQ,
                                  GEN_FILTERFC,   GEN_FILTERQ,  GEN_ATTENUATION};
constexpr int noteGenerators[] = {GEN_PAN, GEN_REVERBSEND, GEN_CHORUSSEND};

constexpr const char* defaultGm = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr const char* defaultGs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";

// The Debian package of one of the SoundFonts we take by default; nullptr for any other file,
// whose package we cannot know.
const char* packageOf(const std::string& path) {
    if (path == defaultGm) return "fluid-soundfont-gm";
    if (path == defaultGs) return "fluid-soundfont-gs";
    return nullptr;
}

std::string format(const char* pattern, const std::string& file, const char* other) {
    char text[1024];
    std::snprintf(text, sizeof text, pattern, file.c_str(), other, other);
    return text;
}

std::string reasonOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return texts::reasonMissing;
    case EACCES:
    case EPERM:
        return texts::reasonNoPermission;
    case EISDIR:
        return texts::reasonDirectory;
    default:
        return std::strerror(error);
    }
}

// Channel numbers 1..16 of a part address 0..15: part 0 is channel 10.
int channelOfPart(int p) {
    return p == 0 ? 10 : p <= 9 ? p : p + 1;
}

double clampd(double v, double lo, double hi) {
    return std::max(lo, std::min(hi, v));
}

// Attenuation in centibels for an amplitude factor; silence below 1/1000 (60 dB).
double attenuationOf(double gain) {
    if (gain <= 0.001) return 1440.0;
    return -200.0 * std::log10(gain);
}

// A default modulator of fluidsynth's that our part map replaces: controller 1 and channel
// pressure to the vibrato's depth are the card's "modLfoPitch" and "cafLfoPitch".
void removeDefault(fluid_synth_t* synth, int source, int flags, int source2, int flags2,
                   int destination) {
    fluid_mod_t* mod = fl->new_fluid_mod();
    fl->fluid_mod_set_source1(mod, source, flags);
    fl->fluid_mod_set_source2(mod, source2, flags2);
    fl->fluid_mod_set_dest(mod, destination);
    fl->fluid_synth_remove_default_mod(synth, mod);
    fl->delete_fluid_mod(mod);
}

} // namespace

std::vector<std::string> defaultSoundFonts() {
    std::vector<std::string> fonts = {defaultGm};
    if (std::FILE* f = std::fopen(defaultGs, "rb")) {
        std::fclose(f);
        fonts.push_back(defaultGs);
    }
    return fonts;
}

Engine::~Engine() {
    if (synth_) fl->delete_fluid_synth(synth_);
    if (settings_) fl->delete_fluid_settings(settings_);
}

bool Engine::start(const Options& options, std::string* error) {
    if (!fl) fl = fluidApi();
    if (!fl) {
        *error = texts::libraryMissing;
        return false;
    }
    // fluidsynth would print its warnings into the user's terminal; our failures are values.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fl->fluid_set_log_function(level, nullptr, nullptr);
    voices_ = std::max(1, options.voices);
    held_.reserve(static_cast<std::size_t>(voices_) +
                  1); // a note-on on the audio thread allocates nothing
    settings_ = fl->new_fluid_settings();
    if (!settings_) {
        *error = texts::engineFailed;
        return false;
    }
    rate_ = options.sampleRate > 0 ? options.sampleRate : sampleRate;
    fl->fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
    // One core and no threads of its own: the same input renders the same samples.
    fl->fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    fl->fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    fl->fluid_settings_setint(settings_, "synth.polyphony", fluidVoicesPerNote * voices_);
    fl->fluid_settings_setint(settings_, "synth.midi-channels", fluidChannels);
    fl->fluid_settings_setint(settings_, "synth.audio-groups", fluidChannels);
    fl->fluid_settings_setint(settings_, "synth.audio-channels", fluidChannels);
    fl->fluid_settings_setint(settings_, "synth.effects-groups", 1);
    fl->fluid_settings_setint(settings_, "synth.effects-channels", 2);
    fl->fluid_settings_setstr(settings_, "synth.midi-bank-select", "gs");
    fl->fluid_settings_setint(settings_, "synth.reverb.active", 1);
    fl->fluid_settings_setint(settings_, "synth.chorus.active", 1);
    synth_ = fl->new_fluid_synth(settings_);
    if (!synth_) {
        *error = texts::engineFailed;
        return false;
    }
    const std::vector<std::string> fonts =
        options.soundFonts.empty() ? defaultSoundFonts() : options.soundFonts;
    for (const std::string& font : fonts) {
        // Only for the files we chose is the package to install a help; a file the user named
        // is told with its reason.
        const char* package = packageOf(font);
        int why = 0;
        const SoundFontFile shape = checkSoundFontFile(font, &why);
        if (why != 0) {
            *error = package && why != EISDIR
                         ? format(texts::soundFontMissing, font, package)
                         : format(texts::chosenSoundFontUnreadable, font, reasonOf(why).c_str());
            return false;
        }
        if (shape == SoundFontFile::notRegular) {
            *error = format(texts::chosenSoundFontUnreadable, font, texts::reasonNotRegular);
            return false;
        }
        if (shape != SoundFontFile::fits && !package) {
            *error =
                format(texts::chosenSoundFontUnreadable, font,
                       shape == SoundFontFile::cut ? texts::reasonCut : texts::reasonNotSoundFont);
            return false;
        }
        GlibQuiet quiet;
        if (shape != SoundFontFile::fits ||
            fl->fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED) {
            *error =
                package ? format(texts::soundFontUnreadable, font, package)
                        : format(texts::chosenSoundFontUnreadable, font, texts::reasonNotSoundFont);
            return false;
        }
    }
    constexpr int unipolar = FLUID_MOD_UNIPOLAR | FLUID_MOD_POSITIVE | FLUID_MOD_LINEAR;
    removeDefault(synth_, midi::modulation, FLUID_MOD_CC | unipolar, 0, 0, GEN_VIBLFOTOPITCH);
    removeDefault(synth_, FLUID_MOD_CHANNELPRESSURE, FLUID_MOD_GC | unipolar, 0, 0,
                  GEN_VIBLFOTOPITCH);
    removeDefault(synth_, FLUID_MOD_PITCHWHEEL,
                  FLUID_MOD_GC | FLUID_MOD_BIPOLAR | FLUID_MOD_POSITIVE | FLUID_MOD_LINEAR,
                  FLUID_MOD_PITCHWHEELSENS, FLUID_MOD_GC | unipolar, GEN_PITCH);
    removeDefault(synth_, midi::pan,
                  FLUID_MOD_CC | FLUID_MOD_BIPOLAR | FLUID_MOD_POSITIVE | FLUID_MOD_LINEAR, 0, 0,
                  GEN_PAN);
    buffers_.assign((outputs + effects + 1) * chunk, 0.0f);
    voiceList_.assign(fluidVoicesPerNote * voices_ + 1, nullptr);
    gsReset();
    return true;
}

void Engine::gsReset() {
    fl->fluid_synth_system_reset(synth_);
    for (int p = 0; p < partCount; ++p) {
        const int reserve = parts_[p].voiceReserve; // a GS reset keeps the reserve, as GS does
        parts_[p] = PartState{};
        parts_[p].voiceReserve = reserve;
        parts_[p].rxChannel = channelOfPart(p);
        parts_[p].drum = p == drumPartAddress;
        parts_[p].drumMap = parts_[p].drum ? 1 : 0;
        fl->fluid_synth_set_channel_type(synth_, p,
                                         parts_[p].drum ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        fl->fluid_synth_bank_select(synth_, p, parts_[p].drum ? 128 : 0);
        fl->fluid_synth_program_change(synth_, p, 0);
        // The GS sends, whatever fluidsynth's own defaults are.
        fl->fluid_synth_cc(synth_, p, midi::reverbSend, parts_[p].reverbSend);
        fl->fluid_synth_cc(synth_, p, midi::chorusSend, parts_[p].chorusSend);
    }
    for (DrumNote& d : drumNotes_)
        d = DrumNote{};
    for (int& c : channelOfNote_)
        c = -1;
    for (int c = 0; c < fluidChannels; ++c) {
        owner_[c] = c < partCount ? c : -1;
        noteOfChannel_[c] = 0;
    }
    nextNoteChannel_ = partCount;
    masterTune_ = 1024;
    keyShift_ = 64;
    reverb_ = ReverbState{};
    chorus_ = ChorusState{};
    gsReverb_ = GsReverb{};
    gsChorus_ = GsChorus{};
    gsReverbHeard_ = true;
    gsChorusHeard_ = true;
    masterVolume_ = 127;
    masterPan_ = 64;
    held_.clear();
    echo_.clear();
    for (int p = 0; p < partCount; ++p) {
        applyTuning(p);
        applyModulation(p);
        setGen(p, GEN_REVERBSEND, 0.0f);
    }
    applyReverb();
    applyChorus();
}

template <class F> void Engine::forParts(int channel, F&& f) {
    for (int p = 0; p < partCount; ++p)
        if (parts_[p].rxChannel == channel) f(p);
}

// --- tuning and modulation: channel generators that add to every voice of the part ---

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

// --- drum notes of their own: a fluidsynth channel per edited note ---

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

// --- notes and the voice reserve ---

void Engine::noteOn(int channel, int key, int velocity) {
    if (velocity == 0) {
        noteOff(channel, key);
        return;
    }
    forParts(channel, [&](int p) { startNote(p, key, velocity); });
}

void Engine::startNote(int p, int key, int velocity) {
    const PartState& s = parts_[p];
    if (key < s.keyLow || key > s.keyHigh) return;
    velocity = std::clamp(velocity * s.velocityDepth / 64 + s.velocityOffset - 64, 1, 127);
    if (!s.poly) { // a mono part ends what it holds
        for (const Held& h : held_)
            if (h.part == p) fl->fluid_synth_noteoff(synth_, h.channel, h.key);
        held_.erase(
            std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.part == p; }),
            held_.end());
    }
    const int c = channelFor(p, key);
    releaseHeld(p, key); // the same key again ends the note before it
    fl->fluid_synth_noteoff(synth_, c, key);
    makeRoomFor(p);
    if (static_cast<int>(held_.size()) >= voices_) return; // every voice is reserved elsewhere
    if (c != p) takeNoteChannel(p, c);
    if (fl->fluid_synth_noteon(synth_, c, key, velocity) != FLUID_OK) return;
    shapeNewVoices(p, c, key);
    held_.push_back(Held{p, c, key, ++order_, false});
}

int Engine::channelFor(int p, int key) const {
    if (!parts_[p].drum || key < 0 || key > 127 || channelOfNote_[key] < 0) return p;
    return channelOfNote_[key];
}

// When every voice is in use, the oldest note of a part that plays more than its reserve makes
// way; a part within its reserve never loses a note to another part.
void Engine::makeRoomFor(int p) {
    while (static_cast<int>(held_.size()) >= voices_) {
        int count[partCount] = {};
        for (const Held& h : held_)
            ++count[h.part];
        ++count[p]; // the new note counts for its part
        auto victim = held_.end();
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (count[it->part] <= parts_[it->part].voiceReserve) continue;
            if (victim == held_.end() || it->order < victim->order) victim = it;
        }
        if (victim == held_.end()) return;
        silenceNote(*victim);
        held_.erase(victim);
    }
}

void Engine::silenceNote(const Held& h) {
    // Let go at once. Under a held pedal fluidsynth keeps it sounding to its end, but it no
    // longer takes one of the card's voices.
    fl->fluid_synth_noteoff(synth_, h.channel, h.key);
}

void Engine::releaseHeld(int p, int key) {
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [&](const Held& h) { return h.part == p && h.key == key; }),
                held_.end());
}

void Engine::noteOff(int channel, int key) {
    forParts(channel, [&](int p) {
        fl->fluid_synth_noteoff(synth_, channelFor(p, key), key);
        for (Held& h : held_)
            if (h.part == p && h.key == key) h.released = true;
        if (!parts_[p].sustain) {
            held_.erase(std::remove_if(held_.begin(), held_.end(),
                                       [&](const Held& h) { return h.part == p && h.released; }),
                        held_.end());
        }
    });
}

void Engine::drumNote(int channel, int note, int slotIndex, int value) {
    if (note < 0 || note > 127) return;
    bool drumHere = false;
    forParts(channel, [&](int p) { drumHere = drumHere || parts_[p].drum; });
    if (!drumHere) {
        ++ignored;
        return;
    }
    if (channelOfNote_[note] < 0) {
        if (nextNoteChannel_ >= fluidChannels) {
            ++ignored; // more edited notes than channels: the note keeps the part's sound
            return;
        }
        channelOfNote_[note] = nextNoteChannel_;
        noteOfChannel_[nextNoteChannel_] = note;
        ++nextNoteChannel_;
    }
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
        ++ignored;
        break;
    }
}

// --- controllers ---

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

void Engine::partNrpn(int channel, int slotIndex, int value) {
    forParts(channel, [&](int p) { setGsValue(p, slotIndex, value); });
}

void Engine::fineTune(int channel, int value) {
    forParts(channel, [&](int p) {
        parts_[p].fineTune = value;
        applyTuning(p);
    });
}

// --- the card's part map and the GS system settings ---

void Engine::setPartValue(int p, int slotIndex, int value) {
    PartState& s = parts_[p];
    switch (slotIndex) {
    case slot::cafTvfCutoff:
        s.cafTvfCutoff = value;
        break;
    case slot::modLfoRate:
        s.modLfoRate = value;
        break;
    case slot::cafLfoRate:
        s.cafLfoRate = value;
        break;
    case slot::cafAmplitude:
        s.cafAmplitude = value;
        break;
    case slot::modLfoPitch:
        s.modLfoPitch = value;
        break;
    case slot::cafLfoPitch:
        s.cafLfoPitch = value;
        break;
    default:
        ++ignored;
        return;
    }
    applyModulation(p);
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

void Engine::setReverb(int slotIndex, int value) {
    switch (slotIndex) {
    case slot::reverbType:
        reverb_.type = value;
        break;
    case slot::reverbLevel:
        reverb_.level = value;
        break;
    case slot::reverbTime:
        reverb_.time = value;
        break;
    case slot::reverbDelayTime:
        reverb_.delayTime = value;
        break;
    case slot::reverbFeedback:
        reverb_.feedback = value;
        break;
    default:
        return;
    }
    gsReverbHeard_ = false;
    applyReverb();
}

void Engine::setChorus(int slotIndex, int value) {
    switch (slotIndex) {
    case slot::chorusLevel:
        chorus_.level = value;
        break;
    case slot::chorusFeedback:
        chorus_.feedback = value;
        break;
    case slot::chorusDelay:
        chorus_.delay = value;
        break;
    case slot::chorusRate:
        chorus_.rate = value;
        break;
    case slot::chorusDepth:
        chorus_.depth = value;
        break;
    default:
        return;
    }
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
constexpr int echoType = 6;
constexpr int balancedEchoType = 7;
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

// --- audio ---

void Engine::render(float* left, float* right, std::size_t frames) {
    const int type = heardReverb().type;
    const bool echo = type == echoType || type == balancedEchoType;
    // Master volume 0..127 as a linear gain, master pan as a balance of the whole output.
    const float balance = (masterPan_ - 64) / 63.0f;
    const float volume = masterVolume_ / 127.0f;
    const float masterLeft = volume * std::min(1.0f, 1.0f - balance);
    const float masterRight = volume * std::min(1.0f, 1.0f + balance);
    while (frames > 0) {
        const std::size_t n = std::min(frames, chunk);
        std::fill(buffers_.begin(), buffers_.end(), 0.0f);
        float* out[outputs];
        for (int i = 0; i < outputs; ++i)
            out[i] = &buffers_[i * chunk];
        float* fx[effects];
        for (int i = 0; i < effects; ++i)
            fx[i] = &buffers_[(outputs + i) * chunk];
        float* send = &buffers_[(outputs + effects) * chunk];
        fl->fluid_synth_process(synth_, static_cast<int>(n), effects, fx, outputs, out);
        for (std::size_t i = 0; i < n; ++i) {
            left[i] = fx[0][i] + fx[2][i];
            right[i] = fx[1][i] + fx[3][i];
        }
        for (int c = 0; c < fluidChannels; ++c) {
            const int p = owner_[c];
            if (p < 0) continue;
            const float* l = out[2 * c];
            const float* r = out[2 * c + 1];
            const float s = echo ? parts_[p].reverbSend / 127.0f : 0.0f;
            // Pan 0..127 as a balance: the centre leaves both sides, 0 only the left.
            const int pan = parts_[p].pan;
            const float x = std::max(-1.0f, (pan - 64) / 63.0f); // 0 and 1 are both left only
            const float gl = std::min(1.0f, 1.0f - x), gr = std::min(1.0f, 1.0f + x);
            for (std::size_t i = 0; i < n; ++i) {
                left[i] += gl * l[i];
                right[i] += gr * r[i];
                send[i] += s * 0.5f * (l[i] + r[i]);
            }
        }
        if (echo) echo_.process(send, left, right, n);
        for (std::size_t i = 0; i < n; ++i) {
            left[i] *= masterLeft;
            right[i] *= masterRight;
        }
        left += n;
        right += n;
        frames -= n;
    }
}

} // namespace orvsynth
