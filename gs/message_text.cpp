// The German line of each message: its entry kind and key, the value as its dialog shows it.
#include "message_text.h"

#include "gs_names.h"
#include "message_table.h"
#include "parts.h"
#include "setting_entry.h"

#include <charconv>
#include <cstdio>

namespace orvgs {

namespace {

constexpr const char* notTaken = "; außerhalb des Wertebereichs, nicht übernommen";

void appendInt(std::string& out, long long v) {
    if (v >= 0 && v < 10) {
        out += static_cast<char>('0' + v);
        return;
    }
    char t[24];
    const auto end = std::to_chars(t, t + sizeof t, v).ptr;
    out.append(t, end);
}

// A drum note's name, empty for a note that has none.
const std::string& drumName(int note) {
    static const std::string empty;
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(128);
        for (const win::StringResource& name : drumNoteNames)
            n[static_cast<std::size_t>(name.id)] = name.text;
        return n;
    }();
    return note >= 0 && note < 128 ? names[static_cast<std::size_t>(note)] : empty;
}

void appendReverbType(std::string& out, int type) {
    if (type >= 0 && type < 8) {
        out += reverbTypeTexts[type];
        return;
    }
    out += "Typ ";
    appendInt(out, type);
}

void appendKey(std::string& out, const SlotSetting& s) {
    switch (s.kind) {
    case kindChannel:
        out += "Kanal ";
        appendInt(out, s.key);
        return;
    case kindDrum: {
        out += "Drum ";
        appendInt(out, s.key);
        const std::string& name = drumName(s.key);
        if (!name.empty()) {
            out += ' ';
            out += name;
        }
        return;
    }
    case kindAssign:
        out += "Kanäle";
        return;
    case kindTuning:
        out += "Stimmen";
        return;
    case kindReverb:
        out += "Hall";
        return;
    case kindChorus:
        out += "Chorus";
        return;
    default:
        out += '?';
    }
}

// The label of a value and how the dialog shows it: the stored value less its offset.
struct Shown {
    const char* label;
    int offset;
};

Shown shownAs(const SlotSetting& s) {
    const MessageRow* row = s.kind == kindAssign ? nullptr : messageRow(s.kind, s.slot, s.field);
    if (row == nullptr) return {"Wert", 0};
    return {row->name, row->offset};
}

// The row label of a part, as the voice dialog shows it: 10, 1..9, 11..16.
void appendPart(std::string& out, int part) {
    appendInt(out, channelOfPart(part));
}

void appendValue(std::string& out, const SlotSetting& s) {
    if (s.kind == kindChannel && s.slot == slot::resetControllers) {
        out += messageRow(kindChannel, slot::resetControllers)->name;
        return;
    }
    if (s.kind == kindReverb && s.slot == slot::reverbType) {
        appendReverbType(out, s.value);
        return;
    }
    if (s.kind == kindAssign) {
        out += "Part ";
        appendPart(out, s.slot);
        if (s.field == SlotField::rxChannel) {
            if (s.value == rxNone) {
                out += " empfängt auf keinem Kanal (0)";
            } else {
                out += " empfängt auf Kanal ";
                appendInt(out, s.value);
            }
        } else {
            out += ' ';
            appendInt(out, s.value);
            out += " Stimmen";
        }
        return;
    }
    const Shown shown = shownAs(s);
    out += shown.label;
    out += ' ';
    appendInt(out, s.value - shown.offset);
    if (s.kind == kindChannel && s.slot == slot::pitchBendRange) out += " Halbtöne";
}

void appendSetting(std::string& out, const SlotSetting& s) {
    appendKey(out, s);
    out += ": ";
    appendValue(out, s);
    if (!s.valid) out += notTaken;
}

// The sixteen voice reserves of one message as one text.
void appendReserve(std::string& out, const MessageMeaning& m) {
    out += "Kanäle: Stimmen-Reservierung";
    int sum = 0;
    bool first = true;
    bool valid = true;
    for (const SlotSetting& s : m.settings) {
        if (s.field != SlotField::voiceReserve) continue;
        out += first ? " " : ", ";
        appendPart(out, s.slot);
        out += " > ";
        appendInt(out, s.value);
        sum += s.value;
        first = false;
        valid = valid && s.valid;
    }
    out += " (";
    appendInt(out, sum);
    out += " Stimmen)";
    if (!valid) out += "; höchstens 26 Stimmen, nicht übernommen";
}

void appendSettings(std::string& out, const MessageMeaning& m, bool invalidOnly) {
    const std::size_t start = out.size();
    bool reserveDone = false;
    for (const SlotSetting& s : m.settings) {
        if (invalidOnly && s.valid) continue;
        if (s.field == SlotField::voiceReserve && reserveDone) continue;
        if (out.size() != start) out += "; ";
        if (s.field == SlotField::voiceReserve) {
            reserveDone = true;
            appendReserve(out, m);
        } else {
            appendSetting(out, s);
        }
    }
}

void appendSelection(std::string& out, const MidiMessage& msg) {
    const int c = msg.bytes[1];
    const bool rpn = c >= 100;
    out += rpn ? "RPN" : "NRPN";
    out += c == 101 || c == 99 ? " MSB " : " LSB ";
    appendInt(out, msg.bytes[2]);
    const SelectedParameter& p = msg.parameter;
    if (p.sort == ParameterSort::none && rpn) {
        out += ": Parameterwahl beendet";
    } else if (p.msb >= 0 && p.lsb >= 0) {
        out += rpn ? ": RPN " : ": NRPN ";
        appendInt(out, p.msb);
        out += '/';
        appendInt(out, p.lsb);
        out += " gewählt";
    }
}

void appendChannel(std::string& out, const MidiMessage& msg) {
    out += "Kanal ";
    appendInt(out, msg.channel());
    out += ": ";
}

void appendText(std::string& out, const MidiMessage& msg, const MessageMeaning& m) {
    const std::size_t start = out.size();
    switch (m.sort) {
    case MeaningSort::settings:
        appendSettings(out, m, false);
        break;
    case MeaningSort::fineMsb:
        appendChannel(out, msg);
        out += "fein, Daten-MSB ";
        appendInt(out, msg.bytes[2]);
        break;
    case MeaningSort::drumPart:
        out += "Drum: Part 10 spielt Schlagzeug";
        break;
    case MeaningSort::selection:
        appendChannel(out, msg);
        appendSelection(out, msg);
        break;
    case MeaningSort::rejected:
        out += rejectionText(m.rejection);
        break;
    case MeaningSort::foreign:
        break;
    }
    for (const ForeignPart& f : m.foreign) {
        if (out.size() != start) out += "; ";
        if (msg.status() < 0xF0) appendChannel(out, msg);
        out += foreignKind(f, msg);
        const std::string detail = foreignDetail(f, msg);
        if (!detail.empty()) {
            out += ", ";
            out += detail;
        }
        out += " (ohne Eintrag)";
    }
}

void appendBytes(std::string& out, const MidiMessage& msg) {
    static const char digits[] = "0123456789ABCDEF";
    if (msg.size == 0) return;
    const std::size_t start = out.size();
    out.resize(start + msg.size * 3 - 1 + (msg.runningStatus ? 2 : 0));
    char* p = out.data() + start;
    for (std::size_t i = 0; i < msg.size; ++i) {
        const bool implied = i == 0 && msg.runningStatus;
        if (i) *p++ = ' ';
        if (implied) *p++ = '(';
        *p++ = digits[msg.bytes[i] >> 4];
        *p++ = digits[msg.bytes[i] & 0x0F];
        if (implied) *p++ = ')';
    }
}

void appendWhere(std::string& out, const MidiMessage& msg) {
    if (msg.track >= 0) {
        out += "Spur ";
        appendInt(out, msg.track);
        out += ", Tick ";
        appendInt(out, msg.tick);
        return;
    }
    out += "Byte ";
    appendInt(out, static_cast<long long>(msg.position));
}

void appendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char u[8];
                std::snprintf(u, sizeof u, "\\u%04x", c);
                out += u;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

const char* sortName(MeaningSort s) {
    switch (s) {
    case MeaningSort::settings:
        return "settings";
    case MeaningSort::fineMsb:
        return "fineMsb";
    case MeaningSort::drumPart:
        return "drumPart";
    case MeaningSort::selection:
        return "selection";
    case MeaningSort::foreign:
        return "foreign";
    case MeaningSort::rejected:
        return "rejected";
    }
    return "";
}

} // namespace

std::string settingText(const SlotSetting& s) {
    std::string out;
    appendSetting(out, s);
    return out;
}

std::string messageText(const MidiMessage& msg, const MessageMeaning& m) {
    std::string out;
    appendText(out, msg, m);
    return out;
}

std::string invalidSettingsText(const MidiMessage&, const MessageMeaning& m) {
    std::string out;
    appendSettings(out, m, true);
    return out;
}

std::string messageWhere(const MidiMessage& msg) {
    std::string out;
    appendWhere(out, msg);
    return out;
}

std::string messageBytes(const MidiMessage& msg) {
    std::string out;
    appendBytes(out, msg);
    return out;
}

void appendDecodeLine(std::string& out, const MidiMessage& msg, const MessageMeaning& m) {
    appendWhere(out, msg);
    out += ": ";
    appendText(out, msg, m);
    out += "  [";
    appendBytes(out, msg);
    out += ']';
}

std::string decodeLine(const MidiMessage& msg, const MessageMeaning& m) {
    std::string out;
    appendDecodeLine(out, msg, m);
    return out;
}

void appendDecodeJson(std::string& out, const MidiMessage& msg, const MessageMeaning& m) {
    out += "{\"position\":";
    appendInt(out, static_cast<long long>(msg.position));
    if (msg.track >= 0) {
        out += ",\"track\":";
        appendInt(out, msg.track);
        out += ",\"tick\":";
        appendInt(out, msg.tick);
    }
    out += ",\"bytes\":";
    appendJsonString(out, messageBytes(msg));
    out += ",\"runningStatus\":";
    out += msg.runningStatus ? "true" : "false";
    out += ",\"sort\":\"";
    out += sortName(m.sort);
    out += "\",\"text\":";
    appendJsonString(out, messageText(msg, m));
    if (!m.settings.empty()) {
        out += ",\"settings\":[";
        for (std::size_t i = 0; i < m.settings.size(); ++i) {
            const SlotSetting& s = m.settings[i];
            if (i) out += ',';
            out += "{\"kind\":";
            appendInt(out, s.kind);
            if (s.key >= 0) {
                out += ",\"key\":";
                appendInt(out, s.key);
            }
            out += ",\"slot\":";
            appendInt(out, s.slot);
            if (s.field != SlotField::whole)
                out += s.field == SlotField::rxChannel ? ",\"field\":\"rxChannel\""
                                                       : ",\"field\":\"voiceReserve\"";
            out += ",\"value\":";
            appendInt(out, s.value);
            out += ",\"valid\":";
            out += s.valid ? "true" : "false";
            out += '}';
        }
        out += ']';
    }
    if (!m.foreign.empty()) {
        out += ",\"foreign\":[";
        for (std::size_t i = 0; i < m.foreign.size(); ++i) {
            if (i) out += ',';
            appendJsonString(out, foreignKind(m.foreign[i], msg));
        }
        out += ']';
    }
    out += '}';
}

std::string decodeJson(const MidiMessage& msg, const MessageMeaning& m) {
    std::string out;
    appendDecodeJson(out, msg, m);
    return out;
}

} // namespace orvgs
