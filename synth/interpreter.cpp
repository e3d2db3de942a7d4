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

constexpr std::size_t requestSize = 13;     // F0 41 dev model 11 a a a s s s sum F7
constexpr std::size_t largestRequest = 512; // bytes one request is answered with at most
constexpr std::size_t answerChunk = 128;    // data bytes per answering data set
// A longer System Exclusive message is dropped as it arrives, so a sender cannot fill the memory.
static_assert(longestSysexTaken == 10 + largestRequest, "a data set as large as an answer");
constexpr int broadcastDevice = 0x7F;

std::vector<std::uint8_t> dataSet(int model, int address, const std::uint8_t* data, std::size_t n) {
    std::vector<std::uint8_t> m = {0xF0,
                                   midi::roland,
                                   midi::deviceId,
                                   static_cast<std::uint8_t>(model),
                                   midi::dataSet,
                                   static_cast<std::uint8_t>(address >> 16 & 0x7F),
                                   static_cast<std::uint8_t>(address >> 8 & 0x7F),
                                   static_cast<std::uint8_t>(address & 0x7F)};
    m.reserve(m.size() + n + 2); // grown once: gcc 12 then sees no copy past the header
    m.insert(m.end(), data, data + n);
    m.push_back(orvgs::dataSetChecksum(m.data() + 5, m.data() + m.size()));
    m.push_back(0xF7);
    return m;
}

} // namespace

Interpreter::Interpreter(Sound& sound)
    : engine(sound), decoder_([this](const MidiMessage& m) { take(m); }) {
    decoder_.limitLength(longestSysexTaken);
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
    const std::vector<std::uint8_t> zeros(size, 0);
    const std::vector<std::uint8_t> probe = dataSet(model, address, zeros.data(), size);
    const orvgs::BytePiece piece{0, 0};
    MidiMessage m;
    m.bytes = probe.data();
    m.size = probe.size();
    m.pieces = &piece;
    m.pieceCount = 1;
    orvgs::readMeaning(m, probe_);
    if (probe_.sort != MeaningSort::settings && probe_.sort != MeaningSort::foreign) return;
    // The bytes the map reads as settings, in address order; the rest it leaves to the module.
    std::vector<std::uint8_t> known;
    for (const SlotSetting& s : probe_.settings)
        currentBytes(s, known);
    std::vector<bool> foreignAt(size, false);
    std::vector<const orvgs::MessageRow*> moduleAt(size, nullptr);
    for (const ForeignPart& f : probe_.foreign)
        for (std::size_t i = f.dataIndex - 8; i < f.dataIndex - 8 + f.dataCount && i < size; ++i) {
            foreignAt[i] = true;
            if (f.row && f.row->kind == orvgs::kindModule) moduleAt[i] = f.row;
        }
    std::vector<std::uint8_t> data;
    std::size_t next = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (!foreignAt[i]) {
            if (next >= known.size()) break;
            data.push_back(known[next++]);
            continue;
        }
        const int at = addressPlus(address, i);
        if (const orvgs::MessageRow* row = moduleAt[i]) {
            data.push_back(static_cast<std::uint8_t>(
                engine.gsValue(row->perPart ? orvgs::partOfAddress(at) : -1, row->slot) & 0x7F));
            continue;
        }
        // The drum switch of a part, which the map knows only as part 10's switching on.
        if (model != 0x56 || (at >> 16) != midi::cardPartBlock || (at & 0xFF) != midi::drumSwitch ||
            ((at >> 8) & 0xFF) >= partCount)
            break;
        data.push_back(engine.part((at >> 8) & 0xFF).drum ? 1 : 0);
    }
    const std::size_t kept = data.size();
    for (std::size_t at = 0; at < kept; at += answerChunk) {
        const std::size_t n = std::min(answerChunk, kept - at);
        const std::vector<std::uint8_t> set =
            dataSet(model, addressPlus(address, at), data.data() + at, n);
        answers.insert(answers.end(), set.begin(), set.end());
    }
}

// The bytes a data set carries for a setting, from the module's current value.
void Interpreter::currentBytes(const SlotSetting& s, std::vector<std::uint8_t>& out) const {
    auto put = [&](int v) { out.push_back(static_cast<std::uint8_t>(v & 0x7F)); };
    switch (s.kind) {
    case orvgs::kindChannel: {
        int PartState::*member = memberOf(partSlots, s.slot);
        return put(member ? engine.part(orvgs::partAddress(s.key)).*member : 0);
    }
    case orvgs::kindAssign: {
        const PartState& p = engine.part(s.slot);
        return put(s.field == SlotField::rxChannel ? p.rxChannel - 1 : p.voiceReserve);
    }
    case orvgs::kindTuning:
        if (s.slot == slot::masterTune) {
            for (const int nibble : orvgs::masterTuneNibbles(engine.masterTune()))
                put(nibble);
            return;
        }
        return put(engine.keyShift());
    case orvgs::kindReverb: {
        int ReverbState::*member = memberOf(reverbSlots, s.slot);
        return put(member ? engine.reverb().*member : 0);
    }
    case orvgs::kindChorus: {
        int ChorusState::*member = memberOf(chorusSlots, s.slot);
        return put(member ? engine.chorus().*member : 0);
    }
    default:
        return put(0);
    }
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

void Synth::takeAnswers(std::vector<std::uint8_t>& into) {
    into.clear();
    into.swap(module_->interpreter.answers);
}

std::size_t Synth::ignoredMessages() const {
    return module_->interpreter.ignored;
}

std::size_t Synth::tooLongMessages() const {
    return module_->interpreter.tooLong.load();
}

} // namespace orvsynth
