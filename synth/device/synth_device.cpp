// The software sound module as a MIDI device: an output that plays, an input that gives its
// answers to data requests. A tier of the platform's MIDI services in a library of its own
// (liborvialplatform-synth), which the platform finds by name and loads on first use
// (platform/midi/synth_tier.h is the seam); the module it opens lives as long as the process.
#include "device_texts.h"

#include "midi/synth_tier.h"
#include "win/kernel.h"

#include <orvialsynth/live.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>

namespace orvsynth::device {
namespace {

// The platform's calls and the seam's types, which this tier implements.
using namespace win;
using namespace win::detail::midi;

// The open ports of the module; answers go from the audio thread to the open input.
struct Shared {
    std::mutex lock;
    MidiPort* input = nullptr;
};

// Never destroyed: the audio thread may give an answer while the process exits.
Shared& shared() {
    static auto& s = *new Shared;
    return s;
}

std::string profile(const char* key, const char* fallback) {
    char text[1024] = {};
    GetProfileString("synth", key, fallback, text, sizeof text);
    return text;
}

// [synth] soundfont= names one file or several separated by ';', the last one on top.
std::vector<std::string> configuredSoundFonts() {
    std::vector<std::string> files;
    std::stringstream list(profile("soundfont", ""));
    std::string file;
    while (std::getline(list, file, ';'))
        if (!file.empty()) files.push_back(file);
    return files;
}

// How long an open waits for the SoundFonts: the Debian ones take a second or two, a file on a
// slow disk longer; a load that takes more is left to finish for a later open.
constexpr std::chrono::seconds kLoadBound{30};
// At exit: silent this long, the sound has ended; a tail is not waited for longer than that
// (a note held on an organ tone never ends).
constexpr double kSilentEnd = 0.25;
constexpr std::chrono::seconds kLongestTail{10};

// The module itself, kept for the life of the process, as a sound module keeps what it was sent
// when a program lets go of its port: the editor's next send, the keyboard and the organ find
// every setting it was given, and a data request is answered with them. Only a change of what
// win.ini asks for, or an audio output that went away (the JACK server stopped), makes another.
struct KeptModule {
    std::unique_ptr<orvsynth::Live> live;
    std::string madeWith; // the settings it was opened with
};

// A load that outlasted the bound; shared with its thread, which may end after any caller.
struct Loading {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::unique_ptr<orvsynth::Live> live;
    std::string error;
    std::string madeWith;
};

struct ModuleState {
    KeptModule kept;
    std::shared_ptr<Loading> late; // a load left running by an open that gave up on it
};

// Never destroyed: at exit the module is let go only by ClosedAtExit, and only when no other
// thread is inside a MIDI call that may be using it.
ModuleState& module() { // under midiLock()
    static auto& m = *new ModuleState;
    return m;
}

class SynthOutPort;
SynthOutPort* openOutput = nullptr; // under midiLock()

// A program that ends with the module made lets what still sounds die away (the notes a send
// played, their reverb), then closes the JACK client on the way out: a server stopped just after
// a client vanished without saying goodbye can hang.
struct ClosedAtExit {
    ~ClosedAtExit();
};

std::string stillLoading() {
    char text[512];
    std::snprintf(text, sizeof text, textStillLoading, static_cast<int>(kLoadBound.count()));
    return text;
}

std::string settingsText(const orvsynth::LiveOptions& o, const std::string& audio) {
    std::string text = audio + '\n' + std::to_string(o.synth.voices) + '\n' + o.clientName;
    for (const std::string& file : o.synth.soundFonts)
        text += '\n' + file;
    return text;
}

class SynthOutPort final : public MidiPort {
  public:
    using MidiPort::MidiPort;
    ~SynthOutPort() override {
        if (openOutput == this) openOutput = nullptr;
    }

    MMRESULT open() {
        orvsynth::LiveOptions options;
        options.synth.soundFonts = configuredSoundFonts();
        options.synth.voices = GetProfileInt("synth", "voices", orvsynth::cardVoices);
        options.clientName = programName() + "-synth";
        const std::string audio = profile("audio", "auto");
        std::string error;
        if (!orvsynth::parseAudio(audio, options.audio)) {
            char text[1024];
            std::snprintf(text, sizeof text, textUnknownAudio, audio.c_str());
            error = text;
            noteFailureText(MIDIERR_NOAUDIO, error);
            return MIDIERR_NOAUDIO;
        }
        const std::string madeWith = settingsText(options, audio);
        ModuleState& m = module();
        if (m.late) {
            std::unique_lock wait(m.late->lock);
            if (!m.late->finished) {
                noteFailureText(MIDIERR_NOAUDIO, stillLoading());
                return MIDIERR_NOAUDIO;
            }
            std::shared_ptr<Loading> late = std::move(m.late);
            if (late->live && late->madeWith == madeWith && !m.kept.live) {
                m.kept.live = std::move(late->live);
                m.kept.madeWith = madeWith;
            }
            wait.unlock();
            late.reset(); // a module made with other settings goes here
        }
        if (m.kept.live && (m.kept.madeWith != madeWith || !m.kept.live->playing()))
            m.kept.live.reset(); // gone before the next is made: it may hold the client's name
        if (!m.kept.live) {
            options.answer = [](std::vector<std::uint8_t> message) {
                Shared& s = shared();
                std::lock_guard lock(s.lock);
                if (s.input) s.input->arrive(std::vector<BYTE>(message.begin(), message.end()));
            };
            if (!load(std::move(options), madeWith, error)) {
                noteFailureText(MIDIERR_NOAUDIO, error);
                return MIDIERR_NOAUDIO;
            }
        }
        live_ = m.kept.live.get();
        static ClosedAtExit atExit; // made with the first module, whichever open made it
        return MMSYSERR_NOERROR;
    }

    // The module stays as it is, with every setting and its audio output; what still sounds
    // dies away as when a key is let go.
    MMRESULT close() override {
        if (live_)
            for (std::uint8_t channel = 0; channel < 16; ++channel) {
                const std::uint8_t allNotesOff[] = {static_cast<std::uint8_t>(0xB0 | channel), 123,
                                                    0};
                live_->feed(allNotesOff, sizeof allNotesOff);
            }
        live_ = nullptr;
        return MMSYSERR_NOERROR;
    }
    MMRESULT sendShort(const std::vector<BYTE>& bytes) override {
        if (!live_) return MIDIERR_NODEVICE;
        live_->feed(bytes.data(), bytes.size());
        return MMSYSERR_NOERROR;
    }
    // No cable to wait for: a block is taken whole at once.
    MMRESULT sendLong(const BYTE* data, std::size_t length, PreparedHeader&) override {
        if (!live_) return MIDIERR_NODEVICE;
        live_->feed(data, length);
        return MMSYSERR_NOERROR;
    }
    void releaseTransport() override {
        live_ = nullptr;
        module().kept.live.reset();
    }

  private:
    // The SoundFonts load on a thread of its own, waited for up to the bound: a file that never
    // finishes reading (a network drive that hangs) leaves the open with an answer.
    static bool load(orvsynth::LiveOptions options, const std::string& madeWith,
                     std::string& error) {
        auto loading = std::make_shared<Loading>();
        loading->madeWith = madeWith;
        std::thread([loading, options = std::move(options)]() mutable {
            std::string why;
            std::unique_ptr<orvsynth::Live> live = orvsynth::Live::open(std::move(options), &why);
            std::lock_guard guard(loading->lock);
            loading->live = std::move(live);
            loading->error = why;
            loading->finished = true;
            loading->done.notify_all();
        }).detach();
        std::unique_lock wait(loading->lock);
        if (!loading->done.wait_for(wait, kLoadBound, [&] { return loading->finished; })) {
            wait.unlock();
            module().late = std::move(loading);
            error = stillLoading();
            return false;
        }
        if (!loading->live) {
            error = loading->error;
            return false;
        }
        ModuleState& m = module();
        m.kept.live = std::move(loading->live);
        m.kept.madeWith = madeWith;
        return true;
    }

    orvsynth::Live* live_ = nullptr; // the kept module while this port is open
};

ClosedAtExit::~ClosedAtExit() {
    std::unique_lock lock(midiLock(), std::try_to_lock);
    if (!lock.owns_lock()) return;
    std::unique_ptr<orvsynth::Live>& live = module().kept.live;
    const auto until = std::chrono::steady_clock::now() + kLongestTail;
    while (live && live->playing() && live->silentFor() < kSilentEnd &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A port still open lets go too: a late close must not feed a module that is gone.
    if (openOutput) openOutput->releaseTransport();
    live.reset();
}

class SynthInPort final : public MidiPort {
  public:
    using MidiPort::MidiPort;
    ~SynthInPort() override { detach(); }
    MMRESULT close() override {
        detach();
        return MMSYSERR_NOERROR;
    }

  private:
    void detach() {
        Shared& s = shared();
        std::lock_guard lock(s.lock);
        if (s.input == this) s.input = nullptr;
    }
};

class SynthDevices final : public MidiDevices {
  public:
    UINT count(bool) override { return 1; }
    MMRESULT describe(bool, UINT, std::string& name) override {
        name = kSynthDeviceName;
        return MMSYSERR_NOERROR;
    }
    MMRESULT describeWhole(bool, UINT, std::string& label) override {
        label = kSynthDeviceName;
        return MMSYSERR_NOERROR;
    }
    MMRESULT open(bool input, UINT deviceId, std::unique_ptr<MidiPort>& port) override {
        if (input) {
            Shared& s = shared();
            std::lock_guard lock(s.lock);
            if (s.input) return MMSYSERR_ALLOCATED;
            auto in = std::make_unique<SynthInPort>(deviceId, true);
            s.input = in.get();
            port = std::move(in);
            return MMSYSERR_NOERROR;
        }
        // One engine, one player: a second open would be a second module.
        if (openOutput) return MMSYSERR_ALLOCATED;
        auto out = std::make_unique<SynthOutPort>(deviceId, false);
        if (MMRESULT r = out->open()) return r;
        openOutput = out.get();
        port = std::move(out);
        return MMSYSERR_NOERROR;
    }
};

} // namespace

} // namespace orvsynth::device

win::detail::midi::MidiDevices* winplatformSynthDevices() {
    // Never destroyed: the platform's device table calls into it to the very end of the process.
    static auto& devices = *new orvsynth::device::SynthDevices;
    return &devices;
}
