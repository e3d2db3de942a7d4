// The sound module: the card's synthesizer in software, MIDI bytes in, stereo audio out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvsynth {

inline constexpr int sampleRate = 44100;
inline constexpr int cardVoices = 26; // what the card has; Options::voices allows more
// The longest System Exclusive message the module takes: a data set of 512 bytes, as many as it
// answers a request with. A longer one is dropped as it arrives (tooLongMessages).
inline constexpr std::size_t longestSysexTaken = 522;

struct Options {
    // Loaded in this order, the last one on top; empty: the Debian GM SoundFont with the GS one
    // stacked on it where installed (defaultSoundFonts()).
    std::vector<std::string> soundFonts;
    int voices = cardVoices;
    // What the audio output runs at (a JACK server's own rate); offline rendering keeps the
    // default.
    int sampleRate = orvsynth::sampleRate;
};

// The SoundFonts the module loads when Options names none: FluidR3_GM, and FluidR3_GS on it
// when that is installed. The GM one is named even when it is missing, so that opening says so.
std::vector<std::string> defaultSoundFonts();

// Takes the module's answers as they are made, each a whole message, on the thread that feeds
// the module. The bytes are the module's until the call returns.
class AnswerSink {
  public:
    virtual void answer(const std::uint8_t* message, std::size_t size) = 0;

  protected:
    ~AnswerSink() = default;
};

class Synth {
  public:
    // Loads the SoundFonts and starts after a GS reset. Null when a SoundFont is missing or
    // unreadable (or fluidsynth cannot start); *error then holds the German text, naming the file
    // and the package to install. Takes as long as the SoundFont's loading: a device opens it on
    // a thread of its own.
    static std::unique_ptr<Synth> open(const Options& options, std::string* error);
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    // MIDI bytes as a cable carries them (running status, System Exclusive, real-time bytes
    // anywhere); a message may run on into the next call. Takes effect from the next sample
    // rendered. Bytes that make no sense are counted (ignoredMessages), never a failure.
    void feed(const std::uint8_t* data, std::size_t size);

    // The next `frames` samples of each channel, -1..1. Feeding and rendering are not to be
    // called at once from two threads: a device serialises them.
    void render(float* left, float* right, std::size_t frames);

    // What the module sent on its MIDI out since the last call: the data sets (DT1) that answer
    // data requests (RQ1), whole messages.
    std::vector<std::uint8_t> takeAnswers();
    // From now on each answer goes to `sink` as it is made, and nothing is kept for
    // takeAnswers(); null keeps them again. The module allocates nothing for an answer then, so
    // that an audio thread may feed it.
    void answerTo(AnswerSink* sink);

    // Messages it received and had no use for.
    std::size_t ignoredMessages() const;
    // Of those, the System Exclusive messages longer than longestSysexTaken, dropped as they
    // arrived without being held. Any thread may ask.
    std::size_t tooLongMessages() const;

    class Module;

  private:
    explicit Synth(std::unique_ptr<Module> module);
    std::unique_ptr<Module> module_;
};

} // namespace orvsynth
