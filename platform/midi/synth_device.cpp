// The software sound module as a MIDI device: an output that plays, an input that gives its
// answers to data requests. A library of its own (liborvialplatform-synth), loaded on first use.
#include "midi/port_names.h"
#include "midi/ports.h"
#include "midi/synth_texts.h"
#include "midi/synth_tier.h"
#include "win/kernel.h"

#include <orvialsynth/live.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>

namespace win::detail::midi {
namespace {

// The open ports of the module; answers go from the audio thread to the open input.
struct Shared {
    std::mutex lock;
    MidiPort* input = nullptr;
};

Shared& shared() {
    static auto* s = new Shared;
    return *s;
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

class SynthOutPort;
SynthOutPort* openOutput = nullptr; // under midiLock()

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
        std::string error;
        if (!orvsynth::parseAudio(profile("audio", "auto"), options.audio)) {
            char text[1024];
            std::snprintf(text, sizeof text, textUnknownAudio, profile("audio", "").c_str());
            error = text;
            noteFailureText(MIDIERR_NOAUDIO, error);
            return MIDIERR_NOAUDIO;
        }
        options.answer = [](std::vector<std::uint8_t> message) {
            Shared& s = shared();
            std::lock_guard lock(s.lock);
            if (s.input) s.input->arrive(std::vector<BYTE>(message.begin(), message.end()));
        };
        // The SoundFont loads on a thread of its own; the open waits for it and nothing else.
        std::thread loader([&] { live_ = orvsynth::Live::open(std::move(options), &error); });
        loader.join();
        if (!live_) {
            noteFailureText(MIDIERR_NOAUDIO, error);
            return MIDIERR_NOAUDIO;
        }
        return MMSYSERR_NOERROR;
    }

    MMRESULT close() override {
        live_.reset();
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
    void releaseTransport() override { live_.reset(); }

  private:
    std::unique_ptr<orvsynth::Live> live_;
};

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

// A program that ends with the module open closes its JACK client on the way out: a server
// stopped just after a client vanished without saying goodbye can hang.
struct ClosedAtExit {
    ~ClosedAtExit() {
        std::unique_lock lock(midiLock(), std::try_to_lock);
        if (lock.owns_lock() && openOutput) openOutput->releaseTransport();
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
        static ClosedAtExit atExit;
        openOutput = out.get();
        port = std::move(out);
        return MMSYSERR_NOERROR;
    }
};

} // namespace

} // namespace win::detail::midi

extern "C" __attribute__((visibility("default"))) win::detail::midi::MidiDevices*
winplatformSynthDevices() {
    static auto* devices = new win::detail::midi::SynthDevices;
    return devices;
}
