// Cuts MIDI bytes into whole messages: System Exclusive, channel messages with running status,
// system messages; keeps the RPN and NRPN selection of every channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvgs {

// Where a run of a message's bytes came from in the input: bytes from `index` on start at
// input offset `offset` (a System Exclusive message of a MIDI file may come in several packets).
struct BytePiece {
    std::size_t index;
    std::size_t offset;
};

// What went wrong with a message; such a message is shown but never taken.
enum class MessageProblem {
    none,
    sysexUnterminated, // ended by another status byte, another F0 or the end of the input
    strayEnd,          // F7 with no System Exclusive open
    strayData,         // data bytes with no status byte to belong to
    incomplete,        // the input ended inside a channel or system message
    sysexTooLong,      // longer than the decoder's limit: only its head is kept
};

// The parameter a data entry controller applies to: the last RPN or NRPN selected on its channel.
enum class ParameterSort { none, rpn, nrpn };

struct SelectedParameter {
    ParameterSort sort = ParameterSort::none;
    int msb = -1; // -1: not sent since the other half was selected
    int lsb = -1;
    // Data entry so far for this parameter: controller 6 sets the MSB (and clears the LSB),
    // controller 38 the LSB.
    int dataMsb = -1;
    int dataLsb = -1;
};

struct MidiMessage {
    const std::uint8_t* bytes = nullptr; // the whole message, status byte first
    std::size_t size = 0;
    std::size_t position = 0;          // input offset of its first byte that is in the input
    const BytePiece* pieces = nullptr; // where each run of bytes came from, at least one
    std::size_t pieceCount = 0;
    bool runningStatus = false; // the status byte was not in the input
    std::int64_t tick = -1;     // MIDI file: ticks from the start of the track; else -1
    int track = -1;             // MIDI file: track 1..n; else -1
    MessageProblem problem = MessageProblem::none;
    std::size_t problemPosition = 0; // input offset where the problem showed
    SelectedParameter parameter;     // control changes: the channel's selection after this one
    std::size_t droppedBytes = 0;    // sysexTooLong: the bytes after the head, not kept

    std::uint8_t status() const { return size ? bytes[0] : 0; }
    bool isSysex() const { return size && bytes[0] == 0xF0; }
    bool isControlChange() const { return size == 3 && (bytes[0] & 0xF0) == 0xB0; }
    int channel() const { return (bytes[0] & 0x0F) + 1; } // 1..16, for channel messages
    // The input offset of byte i of the message.
    std::size_t offsetOf(std::size_t i) const;
};

using MessageSink = std::function<void(const MidiMessage&)>;

class MidiStreamDecoder {
  public:
    explicit MidiStreamDecoder(MessageSink sink);

    // A System Exclusive message longer than `longest` bytes keeps only its first `longest` and
    // is delivered, when it ends, as sysexTooLong; data bytes without a status are delivered in
    // runs of at most `longest`. So a reader of a port holds no more than that, whatever a sender
    // sends. Without a call there is no limit (a file's bytes are in memory anyway). With one,
    // the room for the longest is made here, so that feeding allocates nothing (a module's audio
    // thread feeds it).
    void limitLength(std::size_t longest);

    // Raw MIDI bytes as a port or a System Exclusive file carries them; `offset` is the input
    // offset of data[0]. A message may run on into the next call.
    void feed(const std::uint8_t* data, std::size_t size, std::size_t offset);
    // Ends the raw input: an open message is delivered with its problem.
    void finish();

    // A message framed elsewhere (a MIDI file's event), delivered with the selection state.
    void take(MidiMessage& message);

    // For raw input: the tick and track that messages from feed() carry (a MIDI file's escape
    // packets).
    void setClock(std::int64_t tick, int track) {
        tick_ = tick;
        track_ = track;
    }

  private:
    void deliver(MidiMessage& message);
    void deliverPending(MessageProblem problem, std::size_t problemAt);
    void deliverStray();
    void track(MidiMessage& message);

    MessageSink sink_;
    std::vector<std::uint8_t> pending_; // the message being collected
    std::vector<BytePiece> pieces_;
    std::size_t pendingAt_ = 0;
    std::size_t expected_ = 0; // channel or system message: bytes it needs in all
    bool pendingRunning_ = false;
    bool inSysex_ = false;
    std::uint8_t running_ = 0; // running status, 0 = none
    std::vector<std::uint8_t> stray_;
    std::size_t strayAt_ = 0;
    std::size_t longest_ = static_cast<std::size_t>(-1);
    std::size_t dropped_ = 0;   // bytes of the open System Exclusive past longest_
    std::size_t droppedAt_ = 0; // where it grew too long
    std::int64_t tick_ = -1;
    int track_ = -1;
    SelectedParameter channels_[16];
};

} // namespace orvgs
