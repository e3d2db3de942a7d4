// The decoder's state machine: running status, System Exclusive, the selected parameters.
#include "midi_stream_decoder.h"

#include <algorithm>
#include <utility>

namespace orvgs {

namespace {

// Bytes a message needs in all, status byte included.
std::size_t messageLength(std::uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 2;
    case 0xF0:
        break;
    default:
        return 3;
    }
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    default:
        return 1; // F6, the undefined F4 and F5, real-time bytes
    }
}

constexpr int nullParameter = 127;

} // namespace

std::size_t MidiMessage::offsetOf(std::size_t i) const {
    std::size_t at = position;
    for (std::size_t p = 0; p < pieceCount; ++p) {
        if (pieces[p].index > i) break;
        at = pieces[p].offset + (i - pieces[p].index);
    }
    return at;
}

MidiStreamDecoder::MidiStreamDecoder(MessageSink sink) : sink_(std::move(sink)) {}

void MidiStreamDecoder::deliver(MidiMessage& message) {
    BytePiece whole{0, message.position};
    if (message.pieceCount == 0) {
        message.pieces = &whole;
        message.pieceCount = 1;
    }
    if (message.tick < 0 && tick_ >= 0) {
        message.tick = tick_;
        message.track = track_;
    }
    track(message);
    sink_(message);
}

// The selection state of the message's channel, as the instrument keeps it.
void MidiStreamDecoder::track(MidiMessage& message) {
    if (!message.isControlChange()) return;
    SelectedParameter& p = channels_[message.bytes[0] & 0x0F];
    const int controller = message.bytes[1];
    const int value = message.bytes[2];
    auto select = [&p](ParameterSort sort, bool msb, int v) {
        if (p.sort != sort) {
            p.msb = p.lsb = -1;
            p.sort = sort;
        }
        (msb ? p.msb : p.lsb) = v;
        p.dataMsb = p.dataLsb = -1;
        if (sort == ParameterSort::rpn && p.msb == nullParameter && p.lsb == nullParameter) {
            p.sort = ParameterSort::none; // the null parameter: data entry does nothing now
        }
    };
    switch (controller) {
    case 101:
        select(ParameterSort::rpn, true, value);
        break;
    case 100:
        select(ParameterSort::rpn, false, value);
        break;
    case 99:
        select(ParameterSort::nrpn, true, value);
        break;
    case 98:
        select(ParameterSort::nrpn, false, value);
        break;
    case 6:
        p.dataMsb = value;
        p.dataLsb = 0;
        break;
    case 38:
        p.dataLsb = value;
        break;
    default:
        break;
    }
    message.parameter = p;
}

void MidiStreamDecoder::take(MidiMessage& message) {
    deliverStray();
    deliver(message);
}

void MidiStreamDecoder::deliverPending(MessageProblem problem, std::size_t problemAt) {
    MidiMessage m;
    m.bytes = pending_.data();
    m.size = pending_.size();
    m.position = pendingAt_;
    m.pieces = pieces_.data();
    m.pieceCount = pieces_.size();
    m.runningStatus = pendingRunning_;
    m.problem = problem;
    m.problemPosition = problemAt;
    if (dropped_ > 0) { // too long says more than however it ended
        m.problem = MessageProblem::sysexTooLong;
        m.problemPosition = droppedAt_;
        m.droppedBytes = dropped_;
    }
    deliver(m);
    pending_.clear();
    pieces_.clear();
    dropped_ = 0;
    inSysex_ = false;
    expected_ = 0;
    pendingRunning_ = false;
}

void MidiStreamDecoder::deliverStray() {
    if (stray_.empty()) return;
    MidiMessage m;
    m.bytes = stray_.data();
    m.size = stray_.size();
    m.position = strayAt_;
    m.problem = MessageProblem::strayData;
    m.problemPosition = strayAt_;
    deliver(m);
    stray_.clear();
}

void MidiStreamDecoder::limitLength(std::size_t longest) {
    longest_ = longest;
    // The F7 of a System Exclusive message held whole comes on top; each piece holds a byte.
    pending_.reserve(longest + 1);
    pieces_.reserve(longest + 1);
    stray_.reserve(longest);
}

void MidiStreamDecoder::feed(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    auto append = [this](std::uint8_t b, std::size_t at) {
        if (pieces_.empty() ||
            pieces_.back().offset + (pending_.size() - pieces_.back().index) != at) {
            pieces_.push_back({pending_.size(), at});
        }
        pending_.push_back(b);
    };
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        const std::size_t at = offset + i;
        if (b >= 0xF8) { // real-time: may stand anywhere, even inside System Exclusive
            deliverStray();
            MidiMessage m;
            m.bytes = &data[i];
            m.size = 1;
            m.position = at;
            deliver(m);
            continue;
        }
        if (b < 0x80) {
            if (inSysex_) {
                // The data bytes up to the next status byte, in one piece.
                std::size_t end = i + 1;
                while (end < size && data[end] < 0x80)
                    ++end;
                const std::size_t room =
                    longest_ > pending_.size() ? longest_ - pending_.size() : 0;
                const std::size_t kept = std::min(room, end - i);
                if (kept > 0) {
                    if (pieces_.empty() ||
                        pieces_.back().offset + (pending_.size() - pieces_.back().index) != at) {
                        pieces_.push_back({pending_.size(), at});
                    }
                    pending_.insert(pending_.end(), data + i, data + i + kept);
                }
                if (kept < end - i) {
                    if (dropped_ == 0) droppedAt_ = at + kept;
                    dropped_ += end - i - kept;
                }
                i = end - 1;
                continue;
            }
            if (expected_ > 0) {
                append(b, at);
                if (pending_.size() == expected_) {
                    const bool channelMessage = pending_[0] < 0xF0;
                    deliverPending(MessageProblem::none, 0);
                    if (channelMessage) expected_ = 0; // running status may follow
                }
            } else if (running_ != 0) {
                pending_.push_back(running_); // the status byte the data belongs to
                pieces_.push_back({1, at});
                pending_.push_back(b);
                pendingAt_ = at;
                pendingRunning_ = true;
                expected_ = messageLength(running_);
                if (pending_.size() == expected_) deliverPending(MessageProblem::none, 0);
            } else {
                if (stray_.size() >= longest_) deliverStray();
                if (stray_.empty()) strayAt_ = at;
                stray_.push_back(b);
            }
            continue;
        }
        // A status byte ends whatever was open.
        deliverStray();
        if (b == 0xF7) {
            if (inSysex_) {
                if (pending_.size() < longest_) {
                    append(b, at);
                } else {
                    if (dropped_ == 0) droppedAt_ = at;
                    ++dropped_;
                }
                deliverPending(MessageProblem::none, 0);
            } else {
                if (expected_ > 0) deliverPending(MessageProblem::incomplete, at);
                MidiMessage m;
                m.bytes = &data[i];
                m.size = 1;
                m.position = at;
                m.problem = MessageProblem::strayEnd;
                m.problemPosition = at;
                deliver(m);
            }
            continue;
        }
        if (inSysex_) deliverPending(MessageProblem::sysexUnterminated, at);
        if (expected_ > 0) deliverPending(MessageProblem::incomplete, at);
        pendingAt_ = at;
        append(b, at);
        if (b == 0xF0) {
            inSysex_ = true;
            running_ = 0;
            continue;
        }
        running_ = b < 0xF0 ? b : 0; // system common messages cancel running status
        expected_ = messageLength(b);
        if (expected_ == 1) deliverPending(MessageProblem::none, 0);
    }
}

void MidiStreamDecoder::finish() {
    deliverStray();
    if (inSysex_) {
        deliverPending(MessageProblem::sysexUnterminated, pendingAt_ + pending_.size());
    } else if (expected_ > 0) {
        deliverPending(MessageProblem::incomplete, pendingAt_ + pending_.size());
    }
    running_ = 0;
}

} // namespace orvgs
