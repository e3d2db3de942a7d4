// The message map: what each message sets, read through the message table, or what else it is.
#include "message_meaning.h"

#include "data_set.h"
#include "entry_ranges.h"
#include "gs_encoder.h"
#include "gs_message_reader.h"
#include "parts.h"
#include "setting_entry.h"

#include <cstdio>

namespace orvgs {

namespace {

constexpr int partBlock = 0x01; // the card's part parameters, at 01 p nn

// The row of a data set of the map `model` at that address, or nullptr.
const MessageRow* dataSetRow(int model, int address, SlotField field = SlotField::whole) {
    for (const MessageRow& row : messageTable) {
        if (row.model != model || row.field != field) continue;
        if (row.address == (row.perPart ? address & 0xFFF0FF : address)) return &row;
    }
    return nullptr;
}

// The row of a channel message's parameter or controller number, or nullptr.
const MessageRow* channelRow(Carrier carrier, int number) {
    for (const MessageRow& row : messageTable)
        if (row.carrier == carrier && row.address == number) return &row;
    return nullptr;
}

std::string hex2(int b) {
    char t[4];
    std::snprintf(t, sizeof t, "%02X", b & 0xFF);
    return t;
}

std::string hexH(int b) {
    return hex2(b) + "H";
}

std::string addressText(int address) {
    return hex2(address >> 16) + " " + hex2(address >> 8) + " " + hex2(address);
}

std::string dataText(const std::uint8_t* data, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += hex2(data[i]);
    }
    return out;
}

SlotSetting setting(int kind, int key, int slot, int value) {
    SlotSetting s;
    s.kind = kind;
    s.key = key;
    s.slot = slot;
    s.value = value;
    s.valid = slotInRange(kind, slot, value);
    return s;
}

void addForeign(MessageMeaning& m, ForeignSort sort, int code = 0, std::size_t dataIndex = 0,
                std::size_t dataCount = 0, const MessageRow* row = nullptr) {
    ForeignPart f;
    f.sort = sort;
    f.code = code;
    f.dataIndex = dataIndex;
    f.dataCount = dataCount;
    f.row = row;
    m.foreign.push_back(f);
}

// --- System Exclusive ---

// Names of the GS addresses the editor does not send and the message table has no row of, as
// the GS tables call them.
struct GsName {
    int address;
    const char* name;
};
constexpr GsName gsSystem[] = {
    {0x400000, "GS Gesamtstimmung"},       {0x40007F, "GS-Reset"},
    {0x00007F, "GS Systemmodus"},          {0x400100, "GS Patch-Name"},
    {0x400110, "GS Stimmen-Reservierung"},
};
// Part parameters at 40 1p nn, p the part address.
constexpr GsName gsPart[] = {
    {0x17, "Tonhöhe fein"},
    {0x1F, "Controller-Nummer 1"},
    {0x20, "Controller-Nummer 2"},
};

// The row of a value a GS module keeps at that address, or nullptr.
const MessageRow* moduleRow(int address) {
    const MessageRow* row = dataSetRow(modelGs, address);
    return row && row->kind == kindModule ? row : nullptr;
}

std::string partSuffix(int address) {
    return " (Part " + std::to_string(channelOfPart(partOfAddress(address))) + ")";
}

std::string gsName(int address) {
    if (const MessageRow* row = moduleRow(address))
        return "GS " + std::string(row->name) + (row->perPart ? partSuffix(address) : "");
    for (const GsName& n : gsSystem)
        if (n.address == address) return n.name;
    if ((address >> 12) == 0x401) {
        for (const GsName& n : gsPart)
            if (n.address == (address & 0xFF))
                return "GS " + std::string(n.name) + partSuffix(address);
    }
    if ((address >> 12) == 0x402) return "GS Controller-Einstellung";
    if ((address >> 16) == 0x41) return "GS Schlagzeug-Setup";
    return {};
}

bool gsNamed(int address) {
    if (moduleRow(address)) return true;
    for (const GsName& n : gsSystem)
        if (n.address == address) return true;
    if ((address >> 12) == 0x401) {
        for (const GsName& n : gsPart)
            if (n.address == (address & 0xFF)) return true;
    }
    return (address >> 12) == 0x402 || (address >> 16) == 0x41;
}

void cardDataSet(MessageMeaning& m, const GsMessage& gs, std::size_t base) {
    // Data sets of more than one byte fill the following addresses one by one.
    for (std::size_t i = 0; i < gs.dataSize; ++i) {
        const int address = addressPlus(gs.address, i);
        const int v = gs.data[i];
        const int block = address >> 16;
        const int part = (address >> 8) & 0xFF;
        if (block == partBlock && part <= 0x0F) {
            if (dataSetRow(modelCard, address, SlotField::rxChannel)) {
                SlotSetting s;
                s.kind = kindAssign;
                s.slot = part;
                s.field = SlotField::rxChannel;
                s.value = v + 1; // 00H..0FH: channels 1..16, 10H: none (17)
                s.valid = v <= 0x10;
                m.settings.push_back(s);
                continue;
            }
            if (address == drumSwitchAddress && v == 0x01 && gs.dataSize == 1) {
                m.sort = MeaningSort::drumPart;
                return;
            }
            const MessageRow* row = dataSetRow(modelCard, address);
            if (row && row->perPart) {
                m.settings.push_back(setting(row->kind, channelOfPart(part), row->slot, v));
                continue;
            }
        } else if (const MessageRow* row = dataSetRow(modelCard, address); row && !row->perPart) {
            m.settings.push_back(setting(row->kind, -1, row->slot, v));
            continue;
        }
        addForeign(m, ForeignSort::cardAddress, address, base + i, 1);
    }
}

void gsDataSet(MessageMeaning& m, const GsMessage& gs, std::size_t base) {
    const std::uint8_t* d = gs.data;
    std::size_t n = gs.dataSize;
    int address = gs.address;
    while (n > 0) {
        const std::size_t index = base + static_cast<std::size_t>(d - gs.data);
        const MessageRow* row = dataSetRow(modelGs, address);
        if (row && row->kind == kindModule) {
            // Kept by a GS module; the entries have no place for it.
            addForeign(m, ForeignSort::gsAddress, address, index, 1, row);
            ++d;
            --n;
            address = addressPlus(address, 1);
            continue;
        }
        if (row && row->slot == slot::masterTune && n >= masterTuneBytes) {
            SlotSetting s = setting(kindTuning, -1, slot::masterTune, masterTuneValue(d));
            s.valid = s.valid && masterTuneIsNibbles(d);
            m.settings.push_back(s);
            d += masterTuneBytes;
            n -= masterTuneBytes;
            address = addressPlus(address, masterTuneBytes);
            continue;
        }
        if (dataSetRow(modelGs, address, SlotField::voiceReserve) && n >= voiceReserveBytes) {
            // the voice reserve of parts 10, 1..9, 11..16
            int sum = 0;
            bool each = true;
            for (int i = 0; i < voiceReserveBytes; ++i) {
                sum += d[i];
                each = each && d[i] <= voiceTotal;
            }
            for (int i = 0; i < voiceReserveBytes; ++i) {
                SlotSetting s;
                s.kind = kindAssign;
                s.slot = i;
                s.field = SlotField::voiceReserve;
                s.value = d[i];
                s.valid = each && sum <= voiceTotal;
                m.settings.push_back(s);
            }
            d += voiceReserveBytes;
            n -= voiceReserveBytes;
            address = addressPlus(address, voiceReserveBytes);
            continue;
        }
        if (row && row->slot == slot::keyShift) {
            m.settings.push_back(setting(row->kind, -1, row->slot, d[0]));
        } else if (gsNamed(address)) {
            addForeign(m, ForeignSort::gsAddress, address, index, 1);
        } else {
            // An area without a name: the rest of the message as one.
            addForeign(m, ForeignSort::gsAddress, address, index, n);
            return;
        }
        ++d;
        --n;
        address = addressPlus(address, 1);
    }
}

void sysexMeaning(MessageMeaning& m, const MidiMessage& msg) {
    const GsMessage gs = readGsMessage(msg.bytes, msg.size);
    switch (gs.check) {
    case GsCheck::dataSet: {
        m.sort = MeaningSort::settings;
        const std::size_t base = static_cast<std::size_t>(gs.data - msg.bytes);
        if (gs.model == modelCard) {
            cardDataSet(m, gs, base);
        } else {
            gsDataSet(m, gs, base);
        }
        if (m.sort == MeaningSort::settings && m.settings.empty()) m.sort = MeaningSort::foreign;
        return;
    }
    case GsCheck::badByte:
        m.sort = MeaningSort::rejected;
        m.rejection.sort = RejectionSort::badByte;
        m.rejection.found = msg.bytes[gs.badIndex];
        m.rejection.position = msg.offsetOf(gs.badIndex);
        return;
    case GsCheck::badChecksum:
        m.sort = MeaningSort::rejected;
        m.rejection.sort = RejectionSort::badChecksum;
        m.rejection.found = gs.checksum;
        m.rejection.expected = gs.expectedChecksum;
        m.rejection.position = msg.offsetOf(msg.size - 2);
        return;
    case GsCheck::tooShort:
        m.sort = MeaningSort::rejected;
        m.rejection.sort = RejectionSort::tooShort;
        return;
    case GsCheck::unterminated:
        m.sort = MeaningSort::rejected;
        m.rejection.sort = RejectionSort::unterminated;
        return;
    case GsCheck::notRoland:
        addForeign(m, ForeignSort::manufacturer, gs.manufacturer);
        return;
    case GsCheck::otherModel:
        addForeign(m, ForeignSort::rolandModel, gs.model);
        return;
    case GsCheck::otherCommand:
        addForeign(m, ForeignSort::rolandCommand, gs.command);
        return;
    }
}

// --- channel messages ---

const char* controllerName(int c) {
    switch (c) {
    case 0:
        return "Bankwahl MSB";
    case 1:
        return "Modulation";
    case 5:
        return "Portamento-Zeit";
    case 7:
        return "Lautstärke";
    case 10:
        return "Panorama";
    case 11:
        return "Expression";
    case 32:
        return "Bankwahl LSB";
    case 64:
        return "Haltepedal";
    case 65:
        return "Portamento";
    case 66:
        return "Sostenuto";
    case 67:
        return "Dämpfer";
    case 91:
        return "Hall-Anteil";
    case 93:
        return "Chorus-Anteil";
    case 94:
        return "Delay-Anteil";
    case 96:
        return "Daten +1";
    case 97:
        return "Daten -1";
    case 120:
        return "Alle Klänge aus";
    case 123:
        return "Alle Noten aus";
    case 124:
        return "Omni aus";
    case 125:
        return "Omni an";
    case 126:
        return "Mono";
    case 127:
        return "Poly";
    default:
        return nullptr;
    }
}

const char* gsNrpnName(int msb, int lsb) {
    if (msb < 0 || lsb < 0) return nullptr;
    const MessageRow* row = channelRow(Carrier::partNrpn, msb << 7 | lsb);
    return row ? row->name : nullptr;
}

void dataEntry(MessageMeaning& m, const MidiMessage& msg, int ch, bool msbByte) {
    const SelectedParameter& p = msg.parameter;
    const int v = msg.bytes[2];
    const int controller = msg.bytes[1];
    const MessageRow* rpn = p.sort == ParameterSort::rpn && p.msb >= 0 && p.lsb >= 0
                                ? channelRow(Carrier::rpn, p.msb << 7 | p.lsb)
                                : nullptr;
    if (rpn) {
        if (msbByte && rpn->slot != slot::fineTune) {
            m.sort = MeaningSort::settings;
            m.settings.push_back(setting(rpn->kind, ch, rpn->slot, v));
            return;
        }
        if (rpn->slot == slot::fineTune) {
            if (msbByte) {
                m.sort = MeaningSort::fineMsb;
                m.settings.push_back(setting(rpn->kind, ch, rpn->slot, v * 16));
                return;
            }
            if (p.dataMsb >= 0) {
                // The 14-bit value is eight times the stored one; round what lies between.
                const int fine = ((p.dataMsb << 7 | v) + 4) / 8;
                m.sort = MeaningSort::settings;
                m.settings.push_back(setting(rpn->kind, ch, rpn->slot, fine));
                return;
            }
            addForeign(m, ForeignSort::fineLsbAlone);
            return;
        }
    }
    const MessageRow* drum =
        p.sort == ParameterSort::nrpn ? channelRow(Carrier::drumNrpn, p.msb) : nullptr;
    if (drum && msbByte && p.lsb >= 0) {
        if (ch == drumChannel) {
            m.sort = MeaningSort::settings;
            SlotSetting s = setting(drum->kind, p.lsb, drum->slot, v);
            s.valid = s.valid && slotInRange(kindDrum, slot::note, p.lsb);
            m.settings.push_back(s);
            return;
        }
        addForeign(m, ForeignSort::drumNrpnElsewhere, 0, 0, 0, drum);
        return;
    }
    const MessageRow* part = p.sort == ParameterSort::nrpn && p.msb >= 0 && p.lsb >= 0 && msbByte
                                 ? channelRow(Carrier::partNrpn, p.msb << 7 | p.lsb)
                                 : nullptr;
    addForeign(m,
               p.sort == ParameterSort::none ? ForeignSort::dataUnselected : ForeignSort::dataOther,
               controller, 0, 0, part);
}

void controlChange(MessageMeaning& m, const MidiMessage& msg) {
    const int ch = msg.channel();
    const int c = msg.bytes[1];
    if (const MessageRow* row = channelRow(Carrier::controller, c)) {
        m.sort = MeaningSort::settings;
        m.settings.push_back(setting(row->kind, ch, row->slot, 0));
        return;
    }
    switch (c) {
    case 101:
    case 100:
    case 99:
    case 98:
        m.sort = MeaningSort::selection;
        return;
    case 6:
        dataEntry(m, msg, ch, true);
        return;
    case 38:
        dataEntry(m, msg, ch, false);
        return;
    default:
        addForeign(m, ForeignSort::controller, c);
        return;
    }
}

void channelMessage(MessageMeaning& m, const MidiMessage& msg) {
    switch (msg.status() & 0xF0) {
    case 0x80:
        addForeign(m, ForeignSort::noteOff);
        break;
    case 0x90:
        addForeign(m, msg.bytes[2] ? ForeignSort::noteOn : ForeignSort::noteOff);
        break;
    case 0xA0:
        addForeign(m, ForeignSort::polyPressure);
        break;
    case 0xB0:
        controlChange(m, msg);
        break;
    case 0xC0:
        addForeign(m, ForeignSort::program);
        break;
    case 0xD0:
        addForeign(m, ForeignSort::channelPressure);
        break;
    case 0xE0:
        addForeign(m, ForeignSort::pitchBend);
        break;
    default:
        break;
    }
}

const char* systemName(int status) {
    switch (status) {
    case 0xF1:
        return "MTC-Viertelbild";
    case 0xF2:
        return "Songposition";
    case 0xF3:
        return "Songauswahl";
    case 0xF6:
        return "Stimmanforderung";
    case 0xF8:
        return "Taktimpuls";
    case 0xFA:
        return "Start";
    case 0xFB:
        return "Fortsetzen";
    case 0xFC:
        return "Stopp";
    case 0xFE:
        return "Active Sensing";
    case 0xFF:
        return "System-Reset";
    default:
        return nullptr;
    }
}

std::string problemText(const Rejection& r) {
    switch (r.problem) {
    case MessageProblem::sysexUnterminated:
        return "System Exclusive ohne F7 (abgebrochen an Position " + std::to_string(r.position) +
               "), nicht übernommen";
    case MessageProblem::strayEnd:
        return "F7 ohne System Exclusive, nicht übernommen";
    case MessageProblem::strayData:
        return "Datenbytes ohne Status, nicht übernommen";
    case MessageProblem::incomplete:
        return "unvollständige Meldung (abgebrochen an Position " + std::to_string(r.position) +
               "), nicht übernommen";
    case MessageProblem::sysexTooLong:
        return "System Exclusive zu lang (" + std::to_string(r.length) + " Bytes, mehr als " +
               std::to_string(r.kept) + "), nicht übernommen";
    case MessageProblem::none:
        break;
    }
    return {};
}

std::string parameterText(const SelectedParameter& p) {
    auto half = [](int v) { return v < 0 ? std::string("?") : std::to_string(v); };
    return std::string(p.sort == ParameterSort::nrpn ? "NRPN " : "RPN ") + half(p.msb) + "/" +
           half(p.lsb);
}

} // namespace

std::string foreignKind(const ForeignPart& f, const MidiMessage& msg) {
    switch (f.sort) {
    case ForeignSort::gsAddress: {
        const std::string name = gsName(f.code);
        return name.empty() ? "GS, unbekannte Adresse " + addressText(f.code) : name;
    }
    case ForeignSort::cardAddress:
        return "Karte, unbekannte Adresse " + addressText(f.code);
    case ForeignSort::manufacturer:
        return "System Exclusive, Hersteller " + hexH(f.code);
    case ForeignSort::rolandModel:
        return "Roland-Meldung, Modell " + hexH(f.code);
    case ForeignSort::rolandCommand:
        return "Roland-Meldung, Befehl " + hexH(f.code) +
               (f.code == 0x11 ? " (Datenanforderung)" : "");
    case ForeignSort::noteOff:
        return "Note aus";
    case ForeignSort::noteOn:
        return "Note an";
    case ForeignSort::polyPressure:
        return "Polyphoner Druck";
    case ForeignSort::controller: {
        const char* name = controllerName(f.code);
        return "Controller " + std::to_string(f.code) +
               (name ? std::string(" (") + name + ")" : "");
    }
    case ForeignSort::program:
        return "Programmwechsel";
    case ForeignSort::channelPressure:
        return "Kanaldruck";
    case ForeignSort::pitchBend:
        return "Pitch-Bend";
    case ForeignSort::system: {
        const char* name = systemName(f.code);
        return name ? name : "Systemmeldung " + hexH(f.code);
    }
    case ForeignSort::fineLsbAlone:
        return "Feinstimmung (RPN 0/1), Daten-LSB ohne Daten-MSB";
    case ForeignSort::drumNrpnElsewhere:
        return "Schlagzeug-NRPN außerhalb von Kanal 10";
    case ForeignSort::dataUnselected:
        return std::string(f.code == 6 ? "Daten-MSB" : "Daten-LSB") + " ohne gewählten Parameter";
    case ForeignSort::dataOther: {
        const SelectedParameter& p = msg.parameter;
        const char* name = p.sort == ParameterSort::nrpn ? gsNrpnName(p.msb, p.lsb) : nullptr;
        return std::string(f.code == 6 ? "Daten-MSB" : "Daten-LSB") + " für " + parameterText(p) +
               (name ? std::string(" (") + name + ")" : "");
    }
    }
    return {};
}

std::string foreignDetail(const ForeignPart& f, const MidiMessage& msg) {
    const std::uint8_t* b = msg.bytes;
    switch (f.sort) {
    case ForeignSort::gsAddress:
    case ForeignSort::cardAddress: {
        const std::string data =
            "Daten " + dataText(b + f.dataIndex, std::min(f.dataCount, msg.size - f.dataIndex));
        const bool named = f.sort == ForeignSort::gsAddress && gsNamed(f.code);
        return named ? "Adresse " + addressText(f.code) + ", " + data : data;
    }
    case ForeignSort::noteOff:
        return "Note " + std::to_string(b[1]);
    case ForeignSort::noteOn:
        return "Note " + std::to_string(b[1]) + ", Anschlag " + std::to_string(b[2]);
    case ForeignSort::polyPressure:
        return "Note " + std::to_string(b[1]) + ", Wert " + std::to_string(b[2]);
    case ForeignSort::controller:
        return "Wert " + std::to_string(b[2]);
    case ForeignSort::program:
        return "Programm " + std::to_string(b[1] + 1);
    case ForeignSort::channelPressure:
        return "Wert " + std::to_string(b[1]);
    case ForeignSort::pitchBend:
        return "Wert " + std::to_string(((b[2] << 7) | b[1]) - 8192);
    default:
        return {};
    }
}

void readMeaning(const MidiMessage& msg, MessageMeaning& m) {
    m.sort = MeaningSort::foreign;
    m.settings.clear();
    m.foreign.clear();
    m.rejection = Rejection{};
    if (msg.problem != MessageProblem::none || msg.size == 0) {
        m.sort = MeaningSort::rejected;
        m.rejection.sort = RejectionSort::stream;
        m.rejection.problem = msg.problem;
        m.rejection.position = msg.problemPosition;
        m.rejection.length = msg.size + msg.droppedBytes;
        m.rejection.kept = msg.size;
        return;
    }
    const int status = msg.status();
    if (status == 0xF0) {
        sysexMeaning(m, msg);
    } else if (status < 0xF0) {
        channelMessage(m, msg);
    } else {
        addForeign(m, ForeignSort::system, status);
    }
}

std::string rejectionText(const Rejection& r) {
    switch (r.sort) {
    case RejectionSort::stream:
        return problemText(r);
    case RejectionSort::badByte:
        return "Byte " + hexH(r.found) + " an Position " + std::to_string(r.position) +
               " ist 80H oder größer, nicht übernommen";
    case RejectionSort::badChecksum:
        return "Prüfsumme " + hexH(r.found) + " an Position " + std::to_string(r.position) +
               " ist falsch (richtig wäre " + hexH(r.expected) + "), nicht übernommen";
    case RejectionSort::tooShort:
        return "Roland-Meldung ist zu kurz für einen Datensatz, nicht übernommen";
    case RejectionSort::unterminated:
        return "System Exclusive ohne F7, nicht übernommen";
    case RejectionSort::none:
        break;
    }
    return {};
}

MessageMeaning meaningOf(const MidiMessage& msg) {
    MessageMeaning m;
    readMeaning(msg, m);
    return m;
}

} // namespace orvgs
