// orvklang: the sound module as a program of its own, with JACK and ALSA sequencer MIDI ports.
#include "bounded_open.h"
#include "byte_ring.h"
#include "server_memory.h"
#include "texts.h"

#include <cmdline/command_line.h>
#include <orvialsynth/live.h>

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;
constexpr const char* clientName = "orvklang";

std::atomic<bool> stopping{false};
std::atomic<bool> closed{false}; // the clients are closed after Ctrl+C

void onSignal(int) {
    stopping = true;
}

void quietJack(const char*) {}
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The module's answers, from its answering thread to the MIDI outputs.
class Answers {
  public:
    void add(Bytes message) {
        std::lock_guard lock(lock_);
        if (waiting_.size() < 256) waiting_.push_back(std::move(message));
    }
    std::deque<Bytes> take() {
        std::lock_guard lock(lock_);
        return std::exchange(waiting_, {});
    }

  private:
    std::mutex lock_;
    std::deque<Bytes> waiting_;
};

// JACK's MIDI ports: what arrives on midi_in goes to the module, its answers out of midi_out.
class JackMidi {
  public:
    explicit JackMidi(orvsynth::Live& live) : live_(live) {}
    ~JackMidi() {
        if (client_) jack_client_close(client_); // the ports go with it
    }
    bool open() {
        {
            const win::jack::NoServerMemoryLock unlocked; // released once the ports are up
            if (win::jack::openClient(clientName, &client_) != win::jack::JackOpen::Opened)
                return false;
        }
        in_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        out_ = jack_port_register(client_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client_, &JackMidi::process, this);
        // What the open locked of the server's memory, before the process thread runs on it (and
        // left alone while the module's own JACK audio client plays).
        win::jack::releaseServerMemory();
        if (!in_ || !out_ || jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
            return false;
        }
        return true;
    }
    std::string inputName() const { return jack_port_name(in_); }
    // From one thread; a message that finds no room is dropped, as a full cable would lose it.
    void send(const Bytes& message) {
        const auto size = static_cast<std::uint32_t>(message.size());
        outgoing_.write(&size, sizeof size, message.data(), size);
    }

  private:
    static int process(jack_nframes_t frames, void* self) {
        auto* m = static_cast<JackMidi*>(self);
        void* in = jack_port_get_buffer(m->in_, frames);
        const jack_nframes_t n = jack_midi_get_event_count(in);
        // Each event at its own frame: the module plays it at that offset of a later period.
        const jack_nframes_t start = jack_last_frame_time(m->client_);
        for (jack_nframes_t i = 0; i < n; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, in, i) == 0)
                m->live_.feedAt(event.buffer, event.size, start + event.time);
        }
        void* out = jack_port_get_buffer(m->out_, frames);
        jack_midi_clear_buffer(out);
        // Whole messages only; what does not fit this period goes out in the next.
        std::uint32_t size = 0;
        while (m->outgoing_.readable() >= sizeof size) {
            m->outgoing_.peek(0, &size, sizeof size);
            if (size > jack_midi_max_event_size(out)) break;
            jack_midi_data_t* at = jack_midi_event_reserve(out, 0, size);
            if (!at) break;
            m->outgoing_.peek(sizeof size, at, size);
            m->outgoing_.skip(sizeof size + size);
        }
        return 0;
    }

    orvsynth::Live& live_;
    jack_client_t* client_ = nullptr;
    jack_port_t* in_ = nullptr;
    jack_port_t* out_ = nullptr;
    win::jack::ByteRing outgoing_{1 << 16}; // the answers, from the main loop to the process thread
};

// The ALSA sequencer's ports: "MIDI ein" takes, "MIDI aus" gives the answers.
class AlsaMidi {
  public:
    explicit AlsaMidi(orvsynth::Live& live) : live_(live) {}
    ~AlsaMidi() {
        quit_ = true;
        if (reader_.joinable()) reader_.join();
        if (decoder_) snd_midi_event_free(decoder_);
        if (encoder_) snd_midi_event_free(encoder_);
        if (seq_) snd_seq_close(seq_);
    }
    bool open() {
        if (::access("/dev/snd/seq", F_OK) != 0) return false;
        snd_lib_error_set_handler(quietAlsa);
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
            seq_ = nullptr;
            return false;
        }
        snd_seq_set_client_name(seq_, clientName);
        in_ = snd_seq_create_simple_port(seq_, orvklang::texts::alsaInputPort,
                                         SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                         SND_SEQ_PORT_TYPE_MIDI_GENERIC |
                                             SND_SEQ_PORT_TYPE_SYNTHESIZER |
                                             SND_SEQ_PORT_TYPE_APPLICATION);
        out_ = snd_seq_create_simple_port(seq_, orvklang::texts::alsaOutputPort,
                                          SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC |
                                              SND_SEQ_PORT_TYPE_APPLICATION);
        if (in_ < 0 || out_ < 0 || snd_midi_event_new(65536, &decoder_) < 0 ||
            snd_midi_event_new(65536, &encoder_) < 0)
            return false;
        snd_midi_event_no_status(decoder_, 1); // every message whole, status byte included
        reader_ = std::thread([this] { read(); });
        return true;
    }
    int client() const { return snd_seq_client_id(seq_); }
    void send(const Bytes& message) {
        snd_midi_event_reset_encode(encoder_);
        std::size_t at = 0;
        while (at < message.size()) {
            snd_seq_event_t event;
            snd_seq_ev_clear(&event);
            const long used = snd_midi_event_encode(encoder_, message.data() + at,
                                                    static_cast<long>(message.size() - at), &event);
            if (used <= 0) break;
            at += static_cast<std::size_t>(used);
            if (event.type == SND_SEQ_EVENT_NONE) continue;
            snd_seq_ev_set_source(&event, out_);
            snd_seq_ev_set_subs(&event);
            snd_seq_ev_set_direct(&event);
            snd_seq_event_output_direct(seq_, &event);
        }
    }

  private:
    void read() {
        const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
        std::vector<pollfd> fds(static_cast<std::size_t>(count));
        snd_seq_poll_descriptors(seq_, fds.data(), static_cast<unsigned>(count), POLLIN);
        std::uint8_t buffer[65536];
        while (!quit_) {
            if (::poll(fds.data(), fds.size(), 100) <= 0) continue;
            snd_seq_event_t* event = nullptr;
            while (snd_seq_event_input(seq_, &event) >= 0 && event) {
                const long n = snd_midi_event_decode(decoder_, buffer, sizeof buffer, event);
                if (n > 0) live_.feed(buffer, static_cast<std::size_t>(n));
                event = nullptr;
            }
        }
    }

    orvsynth::Live& live_;
    snd_seq_t* seq_ = nullptr;
    int in_ = -1;
    int out_ = -1;
    snd_midi_event_t* decoder_ = nullptr;
    snd_midi_event_t* encoder_ = nullptr;
    std::atomic<bool> quit_{false};
    std::thread reader_;
};

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_MESSAGES, ""), std::setlocale(LC_CTYPE, ""); // strerror with its umlauts
    orvsynth::LiveOptions options;
    options.clientName = std::string(clientName) + "-audio";
    options.otherAudio = orvklang::texts::otherAudio;
    const cmdline::ParsedLine line = cmdline::parseCommandLine(argc - 1, argv + 1,
                                                               {{"--help", false},
                                                                {"-h", false},
                                                                {"--version", false},
                                                                {"--soundfont", true},
                                                                {"--audio", true}});
    for (const cmdline::Argument& arg : line.arguments) {
        if (!arg.option) {
            std::fprintf(stderr, orvklang::texts::unknownOption, arg.value.c_str());
            return exitUsage;
        } else if (arg.name == "--help" || arg.name == "-h") {
            std::fputs(orvklang::texts::help, stdout);
            return exitOk;
        } else if (arg.name == "--version") {
            std::fputs("orvklang (Orvial) " ORVIAL_VERSION "\n", stdout);
            return exitOk;
        } else if (arg.name == "--soundfont") {
            options.synth.soundFonts.emplace_back(arg.value);
        } else if (arg.name == "--audio") {
            if (!orvsynth::parseAudio(arg.value, options.audio)) {
                std::fprintf(stderr, orvklang::texts::unknownAudio, arg.value.c_str());
                return exitUsage;
            }
        }
    }
    switch (line.problem) {
    case cmdline::Problem::none:
        break;
    case cmdline::Problem::unknownOption:
        std::fprintf(stderr, orvklang::texts::unknownOption, line.argument.c_str());
        return exitUsage;
    case cmdline::Problem::missingValue:
        std::fprintf(stderr, orvklang::texts::missingValue, line.name.c_str());
        return exitUsage;
    case cmdline::Problem::unexpectedValue:
        std::fprintf(stderr, orvklang::texts::unexpectedValue, line.name.c_str());
        return exitUsage;
    }

    // Ctrl+C and a polite kill end the loop below; the clients are closed on the way out.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    jack_set_error_function(quietJack);
    jack_set_info_function(quietJack);

    Answers answers;
    options.answer = [&answers](Bytes message) { answers.add(std::move(message)); };
    std::string error;
    std::unique_ptr<orvsynth::Live> live = orvsynth::Live::open(std::move(options), &error);
    if (!live) {
        std::fprintf(stderr, orvklang::texts::failed, error.c_str());
        win::jack::waitForOpens(win::jack::answerBound);
        return exitFailed;
    }
    {
        JackMidi jack(*live);
        AlsaMidi alsa(*live);
        const bool onJack = jack.open();
        const bool onAlsa = alsa.open();
        if (!onJack && !onAlsa) {
            std::fputs(orvklang::texts::noMidiInput, stderr);
            win::jack::waitForOpens(win::jack::answerBound);
            return exitFailed;
        }
        const char* audio = live->audio() == orvsynth::Audio::Jack         ? "JACK"
                            : live->audio() == orvsynth::Audio::PulseAudio ? "PulseAudio"
                                                                           : "ALSA";
        const std::string alsaName =
            onAlsa ? "ALSA " + std::to_string(alsa.client()) + ":0" : std::string();
        std::fprintf(stderr, orvklang::texts::playing, audio,
                     onJack ? jack.inputName().c_str() : "", onJack && onAlsa ? ", " : "",
                     alsaName.c_str());
        bool toldTooLong = false;
        while (!stopping) {
            if (!toldTooLong && live->tooLongMessages() > 0) {
                std::fprintf(stderr, orvklang::texts::tooLong, orvsynth::longestSysexTaken);
                toldTooLong = true;
            }
            for (const Bytes& message : answers.take()) {
                if (onJack) jack.send(message);
                if (onAlsa) alsa.send(message);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A server that stopped answering holds the clients' close: Ctrl+C ends orvklang anyway.
        std::thread([] {
            std::this_thread::sleep_for(win::jack::answerBound);
            if (closed) return;
            std::fputs(orvklang::texts::closeNotAnswered, stderr);
            std::_Exit(exitOk);
        }).detach();
    }
    // Told at the end of a JACK run: a late period is heard as a click.
    if (live->audio() == orvsynth::Audio::Jack)
        std::fprintf(stderr, orvklang::texts::xruns, live->xruns());
    live.reset();
    closed = true;
    win::jack::waitForOpens(win::jack::answerBound);
    return exitOk;
}
