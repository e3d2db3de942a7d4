// The module's interpreter: MIDI bytes cut into messages, each read through the editor's one
// message map and given its effect on the sound; data requests answered from its values. What it
// reads it counts and answers itself: the sound knows nothing of MIDI bytes.
#pragma once

#include "sound.h"

#include "message_meaning.h"
#include "midi_stream_decoder.h"

#include <orvialsynth/synth.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvsynth {

class Interpreter {
  public:
    explicit Interpreter(Sound& sound);
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // MIDI bytes as a cable carries them; a message may run on into the next call.
    void feed(const std::uint8_t* data, std::size_t size);

    // What the module sends on its MIDI out: whole data sets answering data requests, kept
    // until taken, or handed to `sink` as they are made where there is one.
    std::vector<std::uint8_t> answers;
    AnswerSink* sink = nullptr;
    std::size_t ignored = 0;             // messages it had no use for
    std::atomic<std::size_t> tooLong{0}; // of those, the over-long ones; read from any thread

  private:
    void take(const orvgs::MidiMessage& m);
    void apply(const orvgs::SlotSetting& s, const orvgs::MidiMessage& m);
    bool foreign(const orvgs::ForeignPart& f, const orvgs::MidiMessage& m);
    void answer(const orvgs::MidiMessage& request);
    std::size_t currentBytes(const orvgs::SlotSetting& s, std::size_t at);
    void send(const std::uint8_t* message, std::size_t size);

    // The most data bytes one request is answered with, and how many one answering set carries.
    static constexpr std::size_t largestRequest = 512;
    static constexpr std::size_t answerChunk = 128;
    static constexpr std::size_t dataSetFrame = 10; // F0 41 dev model 12 a a a ... sum F7

    Sound& engine;
    orvgs::MidiStreamDecoder decoder_;
    orvgs::MessageMeaning meaning_;
    orvgs::MessageMeaning probe_;
    std::size_t fed_ = 0;
    // What an answer is worked out in, made with the interpreter, so that answering allocates
    // nothing: the data set of zeros the map reads, the current bytes of its settings, where its
    // parts lie, the bytes answered, and one answering set.
    std::array<std::uint8_t, dataSetFrame + largestRequest> probeBytes_{};
    std::array<std::uint8_t, largestRequest> known_{};
    std::array<bool, largestRequest> foreignAt_{};
    std::array<const orvgs::MessageRow*, largestRequest> moduleAt_{};
    std::array<std::uint8_t, largestRequest> data_{};
    std::array<std::uint8_t, dataSetFrame + answerChunk> set_{};
};

} // namespace orvsynth
