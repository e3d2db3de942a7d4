// The sound module behind a live audio output: a JACK client of its own or a fluidsynth driver.
#include "orvialsynth/live.h"

#include "bounded_open.h"
#include "fluid_api.h"
#include "live_player.h"
#include "live_texts.h"
#include "pulse_stream.h"
#include "server_memory.h"
#include "texts.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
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

// PulseAudio and ALSA keep no database that a stopping server makes others wait for, as JACK's
// does: an output silent this long is not coming.
constexpr std::chrono::milliseconds driverAnswerBound{3000};

// %s: the output; the bound in whole seconds.
std::string notAnswering(const char* output) {
    char text[512];
    std::snprintf(text, sizeof text, texts::driverNotAnswering, output,
                  static_cast<int>((driverAnswerBound.count() + 999) / 1000));
    return text;
}

// What the desktop's mixer shows beside the program's name.
constexpr const char* kModuleName = "Orvial GS-Synthesizer";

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
        if (synth_ && options_.answer && !answering_.joinable()) {
            answering_ = std::thread([this] { answer(); });
            answerThreadTells_ = true;
        }
        return synth_ != nullptr;
    }

    // Bytes heard from `frame` of the output's clock on, from feeder 0 (any thread, one at a
    // time) or 1 (a JACK client's process thread).
    // A JACK process thread only marks that bytes were dropped: the answering thread tells it,
    // as it tells dropped answers, so no real-time thread waits on the standard error stream.
    void feedAt(const std::uint8_t* data, std::size_t size, std::uint32_t frame, int feeder) {
        if (player_.feed(data, size, frame, feeder) || droppedTold_.exchange(true)) return;
        if (feeder == 1 && answerThreadTells_)
            eventsDroppedUntold_ = true;
        else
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

    std::size_t tooLong() const { return synth_ ? synth_->tooLongMessages() : 0; }
    // The engine another output loaded, so that it is not loaded twice.
    void takeSynth(Output& from) {
        synth_ = std::move(from.synth_);
        rate_ = from.rate_;
    }

    Audio audio = Audio::Auto;
    int rate_ = orvsynth::sampleRate;
    std::atomic<std::size_t> xruns{0};
    std::atomic<bool> lost{false}; // the server went away: nothing plays any more
    // Frames in a row below the silence line since the last sound or feed.
    std::atomic<std::size_t> quietFrames{0};

    // After each period, on the audio thread.
    void heard(const float* left, const float* right, std::size_t frames) {
        constexpr float silence = 1e-4f; // -80 dBFS
        for (std::size_t i = 0; i < frames; ++i)
            if (std::fabs(left[i]) > silence || std::fabs(right[i]) > silence) {
                quietFrames = 0;
                return;
            }
        quietFrames += frames;
    }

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
            if (eventsDroppedUntold_.exchange(false))
                std::fprintf(stderr, "%s\n", texts::eventsDropped);
        }
        if (eventsDroppedUntold_.exchange(false))
            std::fprintf(stderr, "%s\n", texts::eventsDropped);
    }

    LivePlayer player_;
    std::atomic<bool> droppedTold_{false};
    std::atomic<bool> answerThreadTells_{false};
    std::atomic<bool> eventsDroppedUntold_{false};
    std::atomic<bool> quit_{false};
    std::thread answering_;
};

namespace {

// A JACK client with two audio outputs wired to the system's playback ports.
class JackOutput final : public Live::Output {
  public:
    using Output::Output;
    ~JackOutput() override {
        // Closing deactivates first: no process call runs once it returns. A client whose server
        // went away is left as it is: libjack (1.9.21) can crash closing it.
        if (client_ && !lost) jack_client_close(client_);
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
        jack_on_shutdown(client_, &JackOutput::shutdown, this);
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
        out->heard(l, r, frames);
        return 0;
    }
    static int xrun(void* self) {
        ++static_cast<JackOutput*>(self)->xruns;
        return 0;
    }
    static void shutdown(void* self) { static_cast<JackOutput*>(self)->lost = true; }

    jack_client_t* client_ = nullptr;
    jack_port_t* left_ = nullptr;
    jack_port_t* right_ = nullptr;
    std::atomic<std::uint32_t> period_{0};
    std::unique_ptr<win::jack::RealTimeHold> hold_; // given up after the close
};

// An output whose periods have no clock of their own (fluidsynth's drivers, our PulseAudio
// stream): each one's start is counted in frames and noted with the time it began, from which a
// feeding thread tells how far the period is.
class CountedOutput : public Live::Output {
  public:
    using Output::Output;

  protected:
    // One period, on the audio thread.
    void countedPeriod(float* left, float* right, std::size_t frames) {
        period_.store(static_cast<std::uint32_t>(frames), std::memory_order_relaxed);
        began_.store(std::uint64_t{frames_} << 32 | micros(), std::memory_order_release);
        period(left, right, frames, frames_);
        frames_ += static_cast<std::uint32_t>(frames);
        heard(left, right, frames);
    }

  private:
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

    static std::uint32_t micros() {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }

    std::uint32_t frames_ = 0;            // on the audio thread
    std::atomic<std::uint64_t> began_{0}; // the period's first frame, and its start in microseconds
    std::atomic<std::uint32_t> period_{256};
};

// One of fluidsynth's audio drivers, calling back for each period.
class DriverOutput final : public CountedOutput {
  public:
    using CountedOutput::CountedOutput;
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

    // start(Audio::Alsa) with the bound of every audio open: a driver that does not come back
    // keeps its output (its callback may still come) and deletes both once it is back.
    static PulseStream::Opened startBounded(std::unique_ptr<DriverOutput> out,
                                            std::unique_ptr<Live::Output>& started,
                                            std::string* error) {
        struct Attempt {
            std::mutex lock;
            std::condition_variable done;
            bool finished = false, abandoned = false, ok = false;
            std::string why;
        };
        auto attempt = std::make_shared<Attempt>();
        DriverOutput* raw = out.release();
        std::thread([attempt, raw] {
            std::string why;
            const bool ok = raw->start(Audio::Alsa, &why);
            std::lock_guard guard(attempt->lock);
            attempt->finished = true;
            attempt->ok = ok;
            attempt->why = why;
            if (attempt->abandoned) delete raw;
            attempt->done.notify_all();
        }).detach();
        std::unique_lock wait(attempt->lock);
        if (!attempt->done.wait_for(wait, driverAnswerBound, [&] { return attempt->finished; })) {
            attempt->abandoned = true;
            *error = notAnswering("ALSA");
            return PulseStream::Opened::notAnswering;
        }
        std::unique_ptr<DriverOutput> back(raw);
        if (!attempt->ok) {
            *error = attempt->why;
            return PulseStream::Opened::unavailable;
        }
        started = std::move(back);
        return PulseStream::Opened::opened;
    }

  private:
    static int process(void* self, int len, int, float**, int nout, float** out) {
        if (nout < 2 || len <= 0) return FLUID_FAILED;
        static_cast<DriverOutput*>(self)->countedPeriod(out[0], out[1],
                                                        static_cast<std::size_t>(len));
        return FLUID_OK;
    }

    const FluidApi* fl_ = nullptr; // set before any settings or driver exist
    fluid_settings_t* settings_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
};

// The module's own stream on PulseAudio (PipeWire's too): the desktop's mixer shows the program
// and the device, where fluidsynth's driver says "FluidSynth".
class PulseOutput final : public CountedOutput {
  public:
    using CountedOutput::CountedOutput;
    ~PulseOutput() override { stream_.reset(); } // no period runs once it is gone

    PulseStream::Opened start() {
        const PulseStream::Opened opened = PulseStream::open(
            program_invocation_short_name, kModuleName, rate_,
            [this](float* left, float* right, std::size_t frames) {
                countedPeriod(left, right, frames);
            },
            &lost, stream_, driverAnswerBound);
        if (opened == PulseStream::Opened::opened) audio = Audio::PulseAudio;
        return opened;
    }

  private:
    std::unique_ptr<PulseStream> stream_;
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
            const std::string other =
                options.otherAudio.empty() ? texts::otherAudioInWinIni : options.otherAudio;
            char text[1024];
            if (opened == win::jack::JackOpen::NotAnswering)
                std::snprintf(text, sizeof text, texts::jackServerNotAnswering,
                              win::jack::serverName().c_str(), other.c_str());
            else
                std::snprintf(text, sizeof text, texts::jackMissing, other.c_str());
            *error = text;
            return nullptr;
        }
    }

    // The SoundFont's failure says more than any output's: it is told first. A server that does
    // not answer ends the search: ALSA's default device would lead to the same frozen server.
    auto pulse = std::make_unique<PulseOutput>(options);
    if (!pulse->loadSynth(orvsynth::sampleRate, error)) return nullptr;
    if (wanted == Audio::Auto || wanted == Audio::PulseAudio) {
        switch (pulse->start()) {
        case PulseStream::Opened::opened:
            live->output_ = std::move(pulse);
            return live;
        case PulseStream::Opened::notAnswering:
            *error = notAnswering("PulseAudio");
            return nullptr;
        case PulseStream::Opened::unavailable:
            *error = formatted(texts::driverFailed, "PulseAudio");
            break;
        }
    }
    if (wanted == Audio::Auto || wanted == Audio::Alsa) {
        auto alsa = std::make_unique<DriverOutput>(options);
        alsa->takeSynth(*pulse);
        switch (DriverOutput::startBounded(std::move(alsa), live->output_, error)) {
        case PulseStream::Opened::opened:
            return live;
        case PulseStream::Opened::notAnswering:
            return nullptr;
        case PulseStream::Opened::unavailable:
            break;
        }
    }
    if (wanted == Audio::Auto) *error = texts::noAudioAtAll;
    return nullptr;
}

Live::~Live() = default;

void Live::feed(const std::uint8_t* data, std::size_t size) {
    output_->quietFrames = 0;
    output_->feedAt(data, size, output_->arrivalFrame(), 0);
}

void Live::feedAt(const std::uint8_t* data, std::size_t size, std::uint32_t jackFrame) {
    output_->quietFrames = 0;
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

std::size_t Live::tooLongMessages() const {
    return output_->tooLong();
}

double Live::silentFor() const {
    return static_cast<double>(output_->quietFrames.load()) / output_->rate_;
}

bool Live::playing() const {
    return !output_->lost.load();
}

} // namespace orvsynth
