// The module's sound on libfluidsynth: a fluidsynth channel and audio group per part, our own
// voice reserve, drum notes, tunings, modulation and echo on top of fluidsynth's voices. Here its
// start (SoundFonts loaded, fluidsynth's default modulators replaced) and the GS reset.
#include "engine_shared.h"

#include "message_table.h"
#include "midi_numbers.h"
#include "parts.h"
#include "soundfont_file.h"
#include "texts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace orvsynth {

const FluidApi* fl = nullptr; // bound by the first start

namespace {

// The drum part: the part that receives on channel 10 after a reset.
constexpr int drumPart = orvgs::partAddress(orvgs::drumChannel);
// fluidsynth's voices for each of the card's: a note of a stereo sample takes two, and as many
// again may still ring out after their notes have ended. Past that fluidsynth ends the quietest
// tails; the card's notes themselves the reserve decides. Each voice costs while it sounds, and
// a limit far above what can sound let thousands of inaudible tails be rendered.
constexpr int fluidVoicesPerNote = 4;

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
    fl->fluid_settings_setint(settings_, "synth.audio-groups", audioGroups);
    fl->fluid_settings_setint(settings_, "synth.audio-channels", audioGroups);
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
        parts_[p].rxChannel = orvgs::channelOfPart(p);
        parts_[p].drum = p == drumPart;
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
    for (auto& part : noteChannel_)
        for (int& c : part)
            c = -1;
    for (int c = 0; c < fluidChannels; ++c) {
        owner_[c] = c < partCount ? c : -1;
        noteOfChannel_[c] = 0;
    }
    for (int g = 0; g < audioGroups; ++g)
        groupOwner_[g] = g < partCount ? g : -1;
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

} // namespace orvsynth
