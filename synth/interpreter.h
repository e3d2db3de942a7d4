// The module's interpreter: MIDI bytes cut into messages, each read through the editor's one
// message map and given its effect on the sound; data requests answered from its values. What it
// reads it counts and answers itself: the sound knows nothing of MIDI bytes.
#pragma once

#include "sound.h"

#include "message_meaning.h"
#include "midi_stream_decoder.h"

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
    // until taken.
    std::vector<std::uint8_t> answers;
    std::size_t ignored = 0;             // messages it had no use for
    std::atomic<std::size_t> tooLong{0}; // of those, the over-long ones; read from any thread

  private:
    void take(const orvgs::MidiMessage& m);
    void apply(const orvgs::SlotSetting& s, const orvgs::MidiMessage& m);
    bool foreign(const orvgs::ForeignPart& f, const orvgs::MidiMessage& m);
    void answer(const orvgs::MidiMessage& request);
    void currentBytes(const orvgs::SlotSetting& s, std::vector<std::uint8_t>& out) const;

    Sound& engine;
    orvgs::MidiStreamDecoder decoder_;
    orvgs::MessageMeaning meaning_;
    orvgs::MessageMeaning probe_;
    std::size_t fed_ = 0;
};

} // namespace orvsynth
