// The sound module behind a live audio output: a JACK client of its own or a fluidsynth driver.
#include "orvialsynth/live.h"

#include "bounded_open.h"
#include "fluid_api.h"
#include "live_player.h"
#include "live_texts.h"
#include "server_memory.h"
#include "texts.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

namespace orvsynth {

bool parseAudio(const std::string& text, Audio& audio) {
    std::string t;
    for (char c : text)
        t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "auto" || t.empty())
        audio = Audio::Auto;
    else if (t == "jack")
        audio = Audio::Jack;
    else if (t == "pulseaudio" || t == "pulse" || t == "pipewire")
        audio = Audio::PulseAudio;
    else if (t == "alsa")
        audio = Audio::Alsa;
    else
        return false;
    return true;
}

namespace {

std::string formatted(const char* pattern, const char* value) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void quietJack(const char*) {}
// A machine without a sound card is no reason to litter the user's terminal.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

} // namespace

// The engine and what passes between it and the other threads. The audio thread only ever
// touches the player's rings; the answers reach the caller on a thread of their own.
class Live::Output {
  public:
    explicit Output(LiveOptions options) : options_(std::move(options)) {}
    // A derived output stops its audio before this runs.
    virtual ~Output() {
        if (!answering_.joinable()) return;
        quit_ = true;
        player_.wake();
        answering_.join();
    }

    bool loadSynth(int rate, std::string* error) {
        Options o = options_.synth;
        o.sampleRate = rate;
        synth_ = Synth::open(o, error);
        rate_ = rate;
        if (synth_ && options_.answer && !answering_.joinable())
            answering_ = std::thread([this] { answer(); });
        return synth_ != nullptr;
    }

    // Bytes heard from `frame` of the output's clock on, from feeder 0 (any thread, one at a
    // time) or 1 (a JACK client's process thread).
    void feedAt(const std::uint8_t* data, std::size_t size, std::uint32_t frame, int feeder) {
        if (player_.feed(data, size, frame, feeder) || droppedTold_.exchange(true)) return;
        std::fprintf(stderr, "%s\n", texts::eventsDropped);
    }
    // The frame from which bytes that arrive now are heard: one period on, at the offset in the
    // period at which they came, so that every event waits the same.
    virtual std::uint32_t arrivalFrame() const = 0;
    // Where bytes stamped with a JACK server's frame are heard; the arrival for other outputs.
    virtual std::uint32_t jackFrame(std::uint32_t frame) const {
        (void)frame;
        return arrivalFrame();
    }

    Audio audio = Audio::Auto;
    int rate_ = orvsynth::sampleRate;
    std::atomic<std::size_t> xruns{0};

  protected:
    // One audio period from frame `start` of the output's clock on.
    void period(float* left, float* right, std::size_t frames, std::uint32_t start) {
        player_.period(*synth_, left, right, frames, start);
    }

    LiveOptions options_;
    std::unique_ptr<Synth> synth_;

  private:
    void answer() {
        std::vector<std::uint8_t> message;
        bool toldDropped = false;
        while (!quit_) {
            player_.waitForAnswers(100);
            while (player_.takeAnswer(message))
                options_.answer(message);
            if (!toldDropped && player_.droppedAnswers() > 0) {
                toldDropped = true;
                std::fprintf(stderr, "%s\n", texts::answersDropped);
            }
        }
    }

    LivePlayer player_;
    std::atomic<bool> droppedTold_{false};
    std::atomic<bool> quit_{false};
    std::thread answering_;
};

namespace {

// A JACK client with two audio outputs wired to the system's playback ports.
class JackOutput final : public Live::Output {
  public:
    using Output::Output;
    ~JackOutput() override {
        // Closing deactivates first: no process call runs once it returns.
        if (client_) jack_client_close(client_);
        hold_.reset();
    }

    // Without a server, or with one that does not answer, the caller may try another output.
    win::jack::JackOpen connectServer() {
        jack_set_error_function(quietJack);
        jack_set_info_function(quietJack);
        const win::jack::NoServerMemoryLock unlocked; // released once the speakers are found
        return win::jack::openClient(options_.clientName, &client_);
    }

    bool start(std::string* error) {
        left_ = jack_port_register(client_, "left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        right_ = jack_port_register(client_, "right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (!left_ || !right_) {
            *error = texts::jackPortsFailed;
            return false;
        }
        if (!loadSynth(static_cast<int>(jack_get_sample_rate(client_)), error)) return false;
        jack_set_process_callback(client_, &JackOutput::process, this);
        jack_set_xrun_callback(client_, &JackOutput::xrun, this);
        period_ = jack_get_buffer_size(client_);
        // Heard at once, as a user expects of a sound module: wired to the first two speakers.
        // Looked up before the activation, so that what the look-up read of the server's port
        // memory goes before the process thread runs on that memory; from then on it stays.
        std::string speakers[2];
        if (const char** playback = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                                   JackPortIsPhysical | JackPortIsInput)) {
            if (playback[0]) speakers[0] = speakers[1] = playback[0];
            if (playback[0] && playback[1]) speakers[1] = playback[1];
            jack_free(playback);
        }
        win::jack::releaseServerMemory();
        hold_ = std::make_unique<win::jack::RealTimeHold>();
        if (jack_activate(client_) != 0) {
            *error = texts::jackPortsFailed;
            return false;
        }
        audio = Audio::Jack;
        if (!speakers[0].empty()) {
            jack_connect(client_, jack_port_name(left_), speakers[0].c_str());
            jack_connect(client_, jack_port_name(right_), speakers[1].c_str());
        }
        return true;
    }

    std::uint32_t arrivalFrame() const override {
        return jack_frame_time(client_) + period_.load(std::memory_order_relaxed);
    }
    std::uint32_t jackFrame(std::uint32_t frame) const override {
        return frame + period_.load(std::memory_order_relaxed);
    }

  private:
    static int process(jack_nframes_t frames, void* self) {
        auto* out = static_cast<JackOutput*>(self);
        auto* l = static_cast<float*>(jack_port_get_buffer(out->left_, frames));
        auto* r = static_cast<float*>(jack_port_get_buffer(out->right_, frames));
        out->period_.store(frames, std::memory_order_relaxed);
        out->period(l, r, frames, jack_last_frame_time(out->client_));
        return 0;
    }
    static int xrun(void* self) {
        ++static_cast<JackOutput*>(self)->xruns;
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* left_ = nullptr;
    jack_port_t* right_ = nullptr;
    std::atomic<std::uint32_t> period_{0};
    std::unique_ptr<win::jack::RealTimeHold> hold_; // given up after the close
};

// One of fluidsynth's audio drivers, calling back for each period.
class DriverOutput final : public Live::Output {
  public:
    using Output::Output;
    ~DriverOutput() override {
        if (driver_) fl_->delete_fluid_audio_driver(driver_);
        if (settings_) fl_->delete_fluid_settings(settings_);
    }

    bool start(Audio which, std::string* error) {
        fl_ = fluidApi();
        if (!fl_) {
            *error = texts::libraryMissing;
            return false;
        }
        const char* name = which == Audio::Alsa ? "alsa" : "pulseaudio";
        if (which == Audio::Alsa) snd_lib_error_set_handler(quietAlsa);
        const char* shown = which == Audio::Alsa ? "ALSA" : "PulseAudio";
        if (settings_) fl_->delete_fluid_settings(settings_);
        settings_ = fl_->new_fluid_settings();
        if (!settings_) {
            *error = formatted(texts::driverFailed, shown);
            return false;
        }
        fl_->fluid_settings_setstr(settings_, "audio.driver", name);
        fl_->fluid_settings_setnum(settings_, "synth.sample-rate", orvsynth::sampleRate);
        fl_->fluid_settings_setint(settings_, "audio.period-size", 256);
        fl_->fluid_settings_setstr(settings_, "audio.pulseaudio.media-role", "music");
        driver_ = fl_->new_fluid_audio_driver2(settings_, &DriverOutput::process, this);
        if (!driver_) {
            *error = formatted(texts::driverFailed, shown);
            return false;
        }
        audio = which;
        return true;
    }

    // The synth must be there before the driver calls.
    static bool ready(DriverOutput& out, std::string* error) {
        return out.loadSynth(orvsynth::sampleRate, error);
    }

  private:
    // The driver's periods have no clock of their own: each one's start is counted in frames and
    // noted with the time it began, from which a feeding thread tells how far the period is.
    std::uint32_t arrivalFrame() const override {
        const std::uint64_t began = began_.load(std::memory_order_acquire);
        const auto start = static_cast<std::uint32_t>(began >> 32);
        const auto elapsedUs =
            static_cast<std::uint32_t>(micros() - static_cast<std::uint32_t>(began));
        const std::uint32_t n = period_.load(std::memory_order_relaxed);
        const auto elapsed = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            n, std::uint64_t{elapsedUs} * static_cast<unsigned>(rate_) / 1000000));
        return start + elapsed + n;
    }

    static int process(void* self, int len, int, float**, int nout, float** out) {
        if (nout < 2 || len <= 0) return FLUID_FAILED;
        auto* o = static_cast<DriverOutput*>(self);
        o->period_.store(static_cast<std::uint32_t>(len), std::memory_order_relaxed);
        o->began_.store(std::uint64_t{o->frames_} << 32 | micros(), std::memory_order_release);
        o->period(out[0], out[1], static_cast<std::size_t>(len), o->frames_);
        o->frames_ += static_cast<std::uint32_t>(len);
        return FLUID_OK;
    }

    static std::uint32_t micros() {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }

    const FluidApi* fl_ = nullptr; // set before any settings or driver exist
    fluid_settings_t* settings_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    std::uint32_t frames_ = 0;            // on the audio thread
    std::atomic<std::uint64_t> began_{0}; // the period's first frame, and its start in microseconds
    std::atomic<std::uint32_t> period_{256};
};

} // namespace

std::unique_ptr<Live> Live::open(LiveOptions options, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    std::unique_ptr<Live> live(new Live);
    const Audio wanted = options.audio;

    if (wanted == Audio::Auto || wanted == Audio::Jack) {
        auto jack = std::make_unique<JackOutput>(options);
        const win::jack::JackOpen opened = jack->connectServer();
        if (opened == win::jack::JackOpen::Opened) {
            if (!jack->start(error)) return nullptr;
            live->output_ = std::move(jack);
            return live;
        }
        if (wanted == Audio::Jack) {
            *error = opened == win::jack::JackOpen::NotAnswering
                         ? formatted(texts::jackServerNotAnswering, win::jack::serverName().c_str())
                         : texts::jackMissing;
            return nullptr;
        }
    }

    // The SoundFont's failure says more than any driver's: it is told first.
    std::vector<Audio> drivers;
    if (wanted == Audio::Auto || wanted == Audio::PulseAudio) drivers.push_back(Audio::PulseAudio);
    if (wanted == Audio::Auto || wanted == Audio::Alsa) drivers.push_back(Audio::Alsa);
    auto out = std::make_unique<DriverOutput>(options);
    if (!DriverOutput::ready(*out, error)) return nullptr;
    for (Audio which : drivers)
        if (out->start(which, error)) {
            live->output_ = std::move(out);
            return live;
        }
    if (wanted == Audio::Auto) *error = texts::noAudioAtAll;
    return nullptr;
}

Live::~Live() = default;

void Live::feed(const std::uint8_t* data, std::size_t size) {
    output_->feedAt(data, size, output_->arrivalFrame(), 0);
}

void Live::feedAt(const std::uint8_t* data, std::size_t size, std::uint32_t jackFrame) {
    output_->feedAt(data, size, output_->jackFrame(jackFrame), 1);
}

Audio Live::audio() const {
    return output_->audio;
}

int Live::sampleRate() const {
    return output_->rate_;
}

std::size_t Live::xruns() const {
    return output_->xruns.load();
}

} // namespace orvsynth
