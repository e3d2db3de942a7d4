// The sound module playing live: the engine behind an audio output (JACK or fluidsynth's drivers).
#pragma once

#include "orvialsynth/synth.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvsynth {

// Where the sound goes. Auto: JACK when a server runs, otherwise PulseAudio (PipeWire serves
// its clients too), otherwise ALSA.
enum class Audio { Auto, Jack, PulseAudio, Alsa };

// "auto", "jack", "pulseaudio", "alsa" (case ignored); false for anything else.
bool parseAudio(const std::string& text, Audio& audio);

struct LiveOptions {
    Options synth;
    Audio audio = Audio::Auto;
    std::string clientName = "orvklang"; // the JACK client's name
    // How the user chooses another output, told when JACK was asked for and is not there;
    // empty: audio=auto in [synth] of win.ini, as for the device.
    std::string otherAudio;
    // Each whole message the module sends on its MIDI out (answers to data requests). Called on
    // a thread of the module's own, never the audio thread; answers wait while it runs.
    std::function<void(std::vector<std::uint8_t>)> answer;
};

class Live {
  public:
    // Starts the audio, loads the SoundFonts at its rate and plays. Null when either fails;
    // *error then holds the German text saying why. Takes as long as the SoundFonts' loading.
    static std::unique_ptr<Live> open(LiveOptions options, std::string* error);
    // Stops the audio first (a JACK client is closed with its ports).
    ~Live();
    Live(const Live&) = delete;
    Live& operator=(const Live&) = delete;

    // MIDI bytes as a cable carries them. One thread at a time (any thread but the audio one).
    // Each run of bytes acts one audio period after it came, at the frame of the period at which
    // it came: every note waits the same, wherever it falls in the period. Never waits: when the
    // audio thread is a whole buffer behind, the bytes are dropped (told once on stderr).
    void feed(const std::uint8_t* data, std::size_t size);
    // The same for bytes that came at `jackFrame` of the JACK server the module plays on (the
    // cycle's jack_last_frame_time plus the event's offset), from one JACK client's process
    // thread, which may run beside a thread calling feed(); on another output the bytes count as
    // arriving now.
    void feedAt(const std::uint8_t* data, std::size_t size, std::uint32_t jackFrame);

    // The output in use: Audio::Jack, PulseAudio or Alsa, never Auto.
    Audio audio() const;
    int sampleRate() const;
    // Periods the JACK server reported late since open (0 for the other outputs).
    std::size_t xruns() const;
    // False once the audio output went away (the JACK server stopped): the module is silent and
    // answers nothing from then on.
    bool playing() const;
    // System Exclusive messages longer than longestSysexTaken, dropped (Synth::tooLongMessages).
    std::size_t tooLongMessages() const;
    // Seconds the output has been silent (below -80 dBFS) since it last sounded or was fed.
    double silentFor() const;

    class Output;

  private:
    Live() = default;
    std::unique_ptr<Output> output_;
};

} // namespace orvsynth
