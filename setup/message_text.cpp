#include "message_text.h"

#include "instance.h"
#include "setting_entry.h"

#include <win/user.h>

#include <cstdio>

namespace {

constexpr int reverbTypeNames = 200; // string ids 200..207
constexpr const char* notTaken = "; außerhalb des Wertebereichs, nicht übernommen";

std::string loadString(int id) {
    char text[64] = {};
    if (win::LoadString(programInstance(), static_cast<win::UINT>(id), text, sizeof text) <= 0)
        return {};
    return text;
}

// The string table's name of a drum note or reverb type, loaded once.
const std::string& drumName(int note) {
    static const std::string empty;
    static std::string names[128];
    static bool loaded = false;
    if (!loaded) {
        for (int n = 27; n <= 88; ++n)
            names[n] = loadString(n);
        loaded = true;
    }
    return note >= 0 && note < 128 ? names[note] : empty;
}

std::string reverbTypeName(int type) {
    static std::string names[8];
    static bool loaded = false;
    if (!loaded) {
        for (int t = 0; t < 8; ++t)
            names[t] = loadString(reverbTypeNames + t);
        loaded = true;
    }
    if (type >= 0 && type < 8 && !names[type].empty()) return names[type];
    return "Typ " + std::to_string(type);
}

// The row label of a part, as the voice dialog shows it: 10, 1..9, 11..16.
std::string partLabel(int part) {
    return std::to_string(channelOfPart(part));
}

std::string keyText(const SlotSetting& s) {
    switch (s.kind) {
    case kindChannel:
        return "Kanal " + std::to_string(s.key);
    case kindDrum: {
        std::string t = "Drum " + std::to_string(s.key);
        const std::string& name = drumName(s.key);
        if (!name.empty()) t += " " + name;
        return t;
    }
    case kindAssign:
        return "Kanäle";
    case kindTuning:
        return "Stimmen";
    case kindReverb:
        return "Hall";
    case kindChorus:
        return "Chorus";
    default:
        return "?";
    }
}

std::string signed64(int v) {
    return std::to_string(v - 64);
}

std::string valueText(const SlotSetting& s) {
    const int v = s.value;
    const std::string plain = std::to_string(v);
    switch (s.kind) {
    case kindChannel:
        switch (s.slot) {
        case slot::coarseTune:
            return "chrom. " + signed64(v);
        case slot::cafTvfCutoff:
            return "Channel Aftertouch TVF Cut " + signed64(v);
        case slot::modLfoRate:
            return "Modulation LFO Rate " + signed64(v);
        case slot::cafLfoRate:
            return "Channel Aftertouch LFO Rate " + signed64(v);
        case slot::cafAmplitude:
            return "Channel Aftertouch Amplitude " + signed64(v);
        case slot::fineTune:
            return "fein " + std::to_string(v - 1024);
        case slot::modLfoPitch:
            return "Modulation LFO Pitch " + plain;
        case slot::cafLfoPitch:
            return "Channel Aftertouch LFO Pitch " + plain;
        case slot::pitchBendRange:
            return "Pitch " + plain + " Halbtöne";
        case slot::resetControllers:
            return "Controller zurücksetzen";
        default:
            break;
        }
        break;
    case kindDrum:
        switch (s.slot) {
        case slot::drumPitch:
            return "Pitch " + signed64(v);
        case slot::drumPan:
            return "Balance " + signed64(v);
        case slot::drumLevel:
            return "TVA " + plain;
        case slot::drumChorusSend:
            return "Chorus " + plain;
        case slot::drumReverbSend:
            return "Hall " + plain;
        default:
            break;
        }
        break;
    case kindAssign:
        if (s.field == SlotField::rxChannel) {
            const std::string part = "Part " + partLabel(s.slot);
            if (v == rxNone) return part + " empfängt auf keinem Kanal (0)";
            return part + " empfängt auf Kanal " + plain;
        }
        return "Part " + partLabel(s.slot) + " " + plain + " Stimmen";
    case kindTuning:
        if (s.slot == slot::keyShift) return "chromatisch " + signed64(v);
        if (s.slot == slot::masterTune) return "fein " + std::to_string(v - 1024);
        break;
    case kindReverb:
        switch (s.slot) {
        case slot::reverbType:
            return reverbTypeName(v);
        case slot::reverbLevel:
            return "Lautstärke " + plain;
        case slot::reverbTime:
            return "Zeit " + plain;
        case slot::reverbDelayTime:
            return "Echo-Zeit " + plain;
        case slot::reverbFeedback:
            return "Rückkopplung " + plain;
        default:
            break;
        }
        break;
    case kindChorus:
        switch (s.slot) {
        case slot::chorusLevel:
            return "Lautstärke " + plain;
        case slot::chorusFeedback:
            return "Rückkopplung " + plain;
        case slot::chorusDelay:
            return "Echo " + plain;
        case slot::chorusRate:
            return "Rate " + plain;
        case slot::chorusDepth:
            return "Grad " + plain;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return "Wert " + plain;
}

// The sixteen voice reserves of one message as one text.
std::string reserveText(const MessageMeaning& m) {
    std::string t = "Kanäle: Stimmen-Reservierung";
    int sum = 0;
    bool first = true;
    bool valid = true;
    for (const SlotSetting& s : m.settings) {
        if (s.field != SlotField::voiceReserve) continue;
        t += first ? " " : ", ";
        t += partLabel(s.slot) + " > " + std::to_string(s.value);
        sum += s.value;
        first = false;
        valid = valid && s.valid;
    }
    t += " (" + std::to_string(sum) + " Stimmen)";
    if (!valid) t += "; höchstens 26 Stimmen, nicht übernommen";
    return t;
}

std::string settingsText(const MessageMeaning& m, bool invalidOnly) {
    std::string t;
    bool reserveDone = false;
    for (const SlotSetting& s : m.settings) {
        if (invalidOnly && s.valid) continue;
        std::string part;
        if (s.field == SlotField::voiceReserve) {
            if (reserveDone) continue;
            reserveDone = true;
            part = reserveText(m);
        } else {
            part = settingText(s);
        }
        if (!t.empty()) t += "; ";
        t += part;
    }
    return t;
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
    std::string t = keyText(s) + ": " + valueText(s);
    if (!s.valid) t += notTaken;
    return t;
}

std::string messageText(const MidiMessage& msg, const MessageMeaning& m) {
    std::string t;
    switch (m.sort) {
    case MeaningSort::settings:
        t = settingsText(m, false);
        break;
    case MeaningSort::fineMsb: {
        const SlotSetting& s = m.settings.front();
        t = "Kanal " + std::to_string(s.key) + ": fein, Daten-MSB " + std::to_string(msg.bytes[2]);
        break;
    }
    case MeaningSort::drumPart:
        t = "Drum: Part 10 spielt Schlagzeug";
        break;
    case MeaningSort::selection:
        t = "Kanal " + std::to_string(msg.channel()) + ": " + m.text;
        break;
    case MeaningSort::rejected:
        t = m.text;
        break;
    case MeaningSort::foreign:
        break;
    }
    for (const ForeignPart& f : m.foreign) {
        if (!t.empty()) t += "; ";
        if (msg.status() < 0xF0) t += "Kanal " + std::to_string(msg.channel()) + ": ";
        t += f.kind;
        if (!f.detail.empty()) t += ", " + f.detail;
        t += " (ohne Eintrag)";
    }
    return t;
}

std::string invalidSettingsText(const MidiMessage&, const MessageMeaning& m) {
    return settingsText(m, true);
}

std::string messageWhere(const MidiMessage& msg) {
    if (msg.track >= 0)
        return "Spur " + std::to_string(msg.track) + ", Tick " + std::to_string(msg.tick);
    return "Byte " + std::to_string(msg.position);
}

std::string messageBytes(const MidiMessage& msg) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(msg.size * 3 + 2);
    for (std::size_t i = 0; i < msg.size; ++i) {
        const bool implied = i == 0 && msg.runningStatus;
        if (i) out += ' ';
        if (implied) out += '(';
        out += digits[msg.bytes[i] >> 4];
        out += digits[msg.bytes[i] & 0x0F];
        if (implied) out += ')';
    }
    return out;
}

std::string decodeLine(const MidiMessage& msg, const MessageMeaning& m) {
    return messageWhere(msg) + ": " + messageText(msg, m) + "  [" + messageBytes(msg) + "]";
}

std::string decodeJson(const MidiMessage& msg, const MessageMeaning& m) {
    std::string out = "{\"position\":" + std::to_string(msg.position);
    if (msg.track >= 0) {
        out += ",\"track\":" + std::to_string(msg.track) + ",\"tick\":" + std::to_string(msg.tick);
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
            out += "{\"kind\":" + std::to_string(s.kind);
            if (s.key >= 0) out += ",\"key\":" + std::to_string(s.key);
            out += ",\"slot\":" + std::to_string(s.slot);
            if (s.field != SlotField::whole)
                out += s.field == SlotField::rxChannel ? ",\"field\":\"rxChannel\""
                                                       : ",\"field\":\"voiceReserve\"";
            out += ",\"value\":" + std::to_string(s.value);
            out += ",\"valid\":";
            out += s.valid ? "true" : "false";
            out += "}";
        }
        out += "]";
    }
    if (!m.foreign.empty()) {
        out += ",\"foreign\":[";
        for (std::size_t i = 0; i < m.foreign.size(); ++i) {
            if (i) out += ',';
            appendJsonString(out, m.foreign[i].kind);
        }
        out += "]";
    }
    out += "}";
    return out;
}
