// The module's interpreter: MIDI bytes cut into messages, each read through the editor's one
// message map and given its effect on the engine; data requests answered from its values.
#include "interpreter.h"

#include "engine.h"
#include "midi_numbers.h"

#include "data_set.h"
#include "parts.h"
#include "setting_entry.h"

#include <orvialsynth/synth.h>

#include <algorithm>

namespace orvsynth {

using orvgs::addressPlus;
using orvgs::ForeignPart;
using orvgs::ForeignSort;
using orvgs::MeaningSort;
using orvgs::MessageMeaning;
using orvgs::MidiMessage;
using orvgs::SlotField;
using orvgs::SlotSetting;
namespace slot = orvgs::slot;

namespace {

constexpr std::size_t requestSize = 13; // F0 41 dev model 11 a a a s s s sum F7
constexpr int broadcastDevice = 0x7F;

// A data set of `n` bytes from `data` (zeros where null) into `out`, which has room; its size.
std::size_t writeDataSet(std::uint8_t* out, int model, int address, const std::uint8_t* data,
                         std::size_t n) {
    const std::uint8_t head[] = {0xF0,
                                 midi::roland,
                                 midi::deviceId,
                                 static_cast<std::uint8_t>(model),
                                 midi::dataSet,
                                 static_cast<std::uint8_t>(address >> 16 & 0x7F),
                                 static_cast<std::uint8_t>(address >> 8 & 0x7F),
                                 static_cast<std::uint8_t>(address & 0x7F)};
    std::copy(std::begin(head), std::end(head), out);
    std::uint8_t* body = out + sizeof head;
    if (data)
        std::copy(data, data + n, body);
    else
        std::fill(body, body + n, 0);
    body[n] = orvgs::dataSetChecksum(out + 5, body + n);
    body[n + 1] = 0xF7;
    return sizeof head + n + 2;
}

} // namespace

Interpreter::Interpreter(Sound& sound)
    : engine(sound), decoder_([this](const MidiMessage& m) { take(m); }) {
    // A longer System Exclusive message is dropped as it arrives, so a sender cannot fill the
    // memory.
    static_assert(longestSysexTaken == dataSetFrame + largestRequest,
                  "a set as large as an answer");
    decoder_.limitLength(longestSysexTaken);
    // A data set is read into a setting or a part per byte at most.
    for (orvgs::MessageMeaning* m : {&meaning_, &probe_}) {
        m->settings.reserve(largestRequest);
        m->foreign.reserve(largestRequest);
    }
}

void Interpreter::feed(const std::uint8_t* data, std::size_t size) {
    decoder_.feed(data, size, fed_);
    fed_ += size;
}

void Interpreter::take(const MidiMessage& m) {
    if (m.problem != orvgs::MessageProblem::none) {
        if (m.problem == orvgs::MessageProblem::sysexTooLong) ++tooLong;
        ++ignored;
        return;
    }
    orvgs::readMeaning(m, meaning_);
    switch (meaning_.sort) {
    case MeaningSort::settings:
    case MeaningSort::fineMsb:
        for (const SlotSetting& s : meaning_.settings)
            apply(s, m);
        break;
    case MeaningSort::drumPart:
        engine.setDrumPart(0, true);
        return;
    case MeaningSort::selection: // the decoder keeps the selection for the data entry
        return;
    case MeaningSort::rejected:
        ++ignored;
        return;
    case MeaningSort::foreign:
        break;
    }
    bool unused = false;
    for (const ForeignPart& f : meaning_.foreign)
        if (!foreign(f, m)) unused = true;
    if (unused) ++ignored;
}

namespace {
// RPN 1's two data bytes, 2000H the centre: the module takes all fourteen bits (the entries
// store fewer), the MSB alone with an LSB of 0.
int fineTuneBits(const MidiMessage& m) {
    if (m.bytes[1] == midi::dataEntry) return m.bytes[2] << 7;
    return std::max(m.parameter.dataMsb, 0) << 7 | m.bytes[2];
}
} // namespace

void Interpreter::apply(const SlotSetting& s, const MidiMessage& m) {
    if (s.kind == orvgs::kindChannel && s.slot == slot::fineTune && !m.isSysex()) {
        engine.fineTune(s.key, fineTuneBits(m));
        return;
    }
    if (!s.valid) {
        ++ignored;
        return;
    }
    switch (s.kind) {
    case orvgs::kindChannel:
        if (m.isSysex()) {
            if (!engine.setPartValue(orvgs::partAddress(s.key), s.slot, s.value)) ++ignored;
        } else if (s.slot == slot::pitchBendRange) {
            engine.bendRange(s.key, s.value);
        } else if (s.slot == slot::coarseTune) {
            engine.coarseTune(s.key, s.value);
        } else if (s.slot == slot::fineTune) {
            engine.fineTune(s.key, s.value);
        } else if (s.slot == slot::resetControllers) {
            engine.resetControllers(s.key);
        }
        return;
    case orvgs::kindDrum:
        if (!engine.drumNote(m.channel(), s.key, s.slot, s.value)) ++ignored;
        return;
    case orvgs::kindAssign:
        if (s.field == SlotField::rxChannel) {
            engine.setRxChannel(s.slot, s.value);
        } else if (s.field == SlotField::voiceReserve) {
            engine.setVoiceReserve(s.slot, s.value);
        }
        return;
    case orvgs::kindTuning:
        if (s.slot == slot::keyShift) engine.setKeyShift(s.value);
        if (s.slot == slot::masterTune) engine.setMasterTune(s.value);
        return;
    case orvgs::kindReverb:
        engine.setReverb(s.slot, s.value);
        return;
    case orvgs::kindChorus:
        engine.setChorus(s.slot, s.value);
        return;
    default:
        ++ignored;
        return;
    }
}

// What the map leaves to the module: the keyboard's messages, GS reset, the drum switch of any
// part and data requests. False for what the module has no use for.
bool Interpreter::foreign(const ForeignPart& f, const MidiMessage& m) {
    const std::uint8_t* b = m.bytes;
    const int ch = m.isSysex() ? 0 : m.channel();
    switch (f.sort) {
    case ForeignSort::noteOn:
        engine.noteOn(ch, b[1], b[2]);
        return true;
    case ForeignSort::noteOff:
        engine.noteOff(ch, b[1]);
        return true;
    case ForeignSort::polyPressure:
        engine.keyPressure(ch, b[1], b[2]);
        return true;
    case ForeignSort::controller:
        engine.controller(ch, b[1], b[2]);
        return true;
    case ForeignSort::program:
        engine.program(ch, b[1]);
        return true;
    case ForeignSort::channelPressure:
        engine.channelPressure(ch, b[1]);
        return true;
    case ForeignSort::pitchBend:
        engine.pitchBend(ch, b[1] | b[2] << 7);
        return true;
    case ForeignSort::gsAddress:
        if (f.code == midi::gsResetAddress && f.dataCount == 1 && b[f.dataIndex] == 0) {
            engine.gsReset();
            return true;
        }
        if (f.row && f.row->kind == orvgs::kindModule) {
            const int v = b[f.dataIndex];
            if (v < f.row->low || v > f.row->high) return false;
            if (!engine.setGsValue(f.row->perPart ? orvgs::partOfAddress(f.code) : -1, f.row->slot,
                                   v))
                ++ignored;
            return true;
        }
        return false;
    case ForeignSort::dataOther:
        if (f.row && f.row->carrier == orvgs::Carrier::partNrpn) {
            if (!engine.partNrpn(ch, f.row->slot, b[2])) ++ignored;
            return true;
        }
        return false;
    case ForeignSort::drumNrpnElsewhere:
        // A GS module plays drums on any part told to; it is counted where none does.
        if (f.row && m.parameter.lsb >= 0) {
            if (!engine.drumNote(ch, m.parameter.lsb, f.row->slot, b[2])) ++ignored;
            return true;
        }
        return false;
    case ForeignSort::cardAddress:
        if ((f.code >> 16) == midi::cardPartBlock && (f.code & 0xFF) == midi::drumSwitch &&
            ((f.code >> 8) & 0xFF) < partCount && b[f.dataIndex] <= 1) {
            engine.setDrumPart((f.code >> 8) & 0xFF, b[f.dataIndex] == 1);
            return true;
        }
        return false;
    case ForeignSort::rolandCommand:
        if (f.code == midi::dataRequest) {
            answer(m);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// A data request is answered with data sets of the current values, from its address on for as
// many bytes as it asks (at most largestRequest) and as the map knows the addresses: the answer
// ends before the first address the module keeps nothing at.
void Interpreter::answer(const MidiMessage& request) {
    const std::uint8_t* b = request.bytes;
    if (request.size != requestSize) return;
    if (b[2] != midi::deviceId && b[2] != broadcastDevice) return;
    if (orvgs::dataSetChecksum(b + 5, b + requestSize - 2) != b[requestSize - 2]) return;
    const int model = b[3];
    const int address = orvgs::addressAt(b + 5);
    const std::size_t size = std::min<std::size_t>(orvgs::sevenBitNumber(b + 8), largestRequest);
    if (size == 0) return;
    // The map says what the addresses hold when asked with a data set of zeros there.
    const std::size_t probeSize = writeDataSet(probeBytes_.data(), model, address, nullptr, size);
    const orvgs::BytePiece piece{0, 0};
    MidiMessage m;
    m.bytes = probeBytes_.data();
    m.size = probeSize;
    m.pieces = &piece;
    m.pieceCount = 1;
    orvgs::readMeaning(m, probe_);
    if (probe_.sort != MeaningSort::settings && probe_.sort != MeaningSort::foreign) return;
    // The bytes the map reads as settings, in address order; the rest it leaves to the module.
    std::size_t known = 0;
    for (const SlotSetting& s : probe_.settings)
        known = currentBytes(s, known);
    std::fill(foreignAt_.begin(), foreignAt_.begin() + static_cast<std::ptrdiff_t>(size), false);
    std::fill(moduleAt_.begin(), moduleAt_.begin() + static_cast<std::ptrdiff_t>(size), nullptr);
    for (const ForeignPart& f : probe_.foreign)
        for (std::size_t i = f.dataIndex - 8; i < f.dataIndex - 8 + f.dataCount && i < size; ++i) {
            foreignAt_[i] = true;
            if (f.row && f.row->kind == orvgs::kindModule) moduleAt_[i] = f.row;
        }
    std::size_t kept = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (!foreignAt_[i]) {
            if (next >= known) break;
            data_[kept++] = known_[next++];
            continue;
        }
        const int at = addressPlus(address, i);
        if (const orvgs::MessageRow* row = moduleAt_[i]) {
            data_[kept++] = static_cast<std::uint8_t>(
                engine.gsValue(row->perPart ? orvgs::partOfAddress(at) : -1, row->slot) & 0x7F);
            continue;
        }
        // The drum switch of a part, which the map knows only as part 10's switching on.
        if (model != 0x56 || (at >> 16) != midi::cardPartBlock || (at & 0xFF) != midi::drumSwitch ||
            ((at >> 8) & 0xFF) >= partCount)
            break;
        data_[kept++] = engine.part((at >> 8) & 0xFF).drum ? 1 : 0;
    }
    for (std::size_t at = 0; at < kept; at += answerChunk) {
        const std::size_t n = std::min(answerChunk, kept - at);
        send(set_.data(),
             writeDataSet(set_.data(), model, addressPlus(address, at), data_.data() + at, n));
    }
}

void Interpreter::send(const std::uint8_t* message, std::size_t size) {
    if (sink)
        sink->answer(message, size);
    else
        answers.insert(answers.end(), message, message + size);
}

// The bytes a data set carries for a setting, from the module's current value, into known_ from
// `at` on; where the next setting's go. What lies past the largest request is never answered.
std::size_t Interpreter::currentBytes(const SlotSetting& s, std::size_t at) {
    auto put = [&](int v) {
        if (at < known_.size()) known_[at++] = static_cast<std::uint8_t>(v & 0x7F);
    };
    switch (s.kind) {
    case orvgs::kindChannel: {
        int PartState::*member = memberOf(partSlots, s.slot);
        put(member ? engine.part(orvgs::partAddress(s.key)).*member : 0);
        break;
    }
    case orvgs::kindAssign: {
        const PartState& p = engine.part(s.slot);
        put(s.field == SlotField::rxChannel ? p.rxChannel - 1 : p.voiceReserve);
        break;
    }
    case orvgs::kindTuning:
        if (s.slot == slot::masterTune) {
            for (const int nibble : orvgs::masterTuneNibbles(engine.masterTune()))
                put(nibble);
        } else {
            put(engine.keyShift());
        }
        break;
    case orvgs::kindReverb: {
        int ReverbState::*member = memberOf(reverbSlots, s.slot);
        put(member ? engine.reverb().*member : 0);
        break;
    }
    case orvgs::kindChorus: {
        int ChorusState::*member = memberOf(chorusSlots, s.slot);
        put(member ? engine.chorus().*member : 0);
        break;
    }
    default:
        put(0);
        break;
    }
    return at;
}

// --- the public face ---

class Synth::Module {
  public:
    Engine engine;
    Interpreter interpreter{engine};
};

Synth::Synth(std::unique_ptr<Module> module) : module_(std::move(module)) {}
Synth::~Synth() = default;

std::unique_ptr<Synth> Synth::open(const Options& options, std::string* error) {
    std::string ignoredText;
    if (!error) error = &ignoredText;
    auto module = std::make_unique<Module>();
    if (!module->engine.start(options, error)) return nullptr;
    return std::unique_ptr<Synth>(new Synth(std::move(module)));
}

void Synth::feed(const std::uint8_t* data, std::size_t size) {
    module_->interpreter.feed(data, size);
}

void Synth::render(float* left, float* right, std::size_t frames) {
    module_->engine.render(left, right, frames);
}

std::vector<std::uint8_t> Synth::takeAnswers() {
    std::vector<std::uint8_t> out;
    out.swap(module_->interpreter.answers);
    return out;
}

void Synth::answerTo(AnswerSink* sink) {
    module_->interpreter.sink = sink;
}

std::size_t Synth::ignoredMessages() const {
    return module_->interpreter.ignored;
}

std::size_t Synth::tooLongMessages() const {
    return module_->interpreter.tooLong.load();
}

} // namespace orvsynth
