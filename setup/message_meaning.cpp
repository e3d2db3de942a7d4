#include "message_meaning.h"

#include "entry_ranges.h"
#include "gs_encoder.h"
#include "gs_message_reader.h"
#include "setting_entry.h"

#include <cstdio>

namespace {

constexpr int drumChannel = 10;
constexpr int voices = 26;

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

// --- System Exclusive ---

// Names of the GS addresses the editor does not send, as the GS tables call them.
struct GsName {
    int address;
    const char* name;
};
constexpr GsName gsSystem[] = {
    {0x400004, "GS Gesamtlautstärke"},
    {0x400006, "GS Gesamtpanorama"},
    {0x40007F, "GS-Reset"},
    {0x00007F, "GS Systemmodus"},
    {0x400100, "GS Patch-Name"},
    {0x400130, "GS Hall-Makro"},
    {0x400131, "GS Hall-Charakter"},
    {0x400132, "GS Hall-Vorfilter"},
    {0x400133, "GS Hall-Pegel"},
    {0x400134, "GS Hall-Zeit"},
    {0x400135, "GS Hall-Rückkopplung"},
    {0x400137, "GS Hall-Vorverzögerung"},
    {0x400138, "GS Chorus-Makro"},
    {0x400139, "GS Chorus-Vorfilter"},
    {0x40013A, "GS Chorus-Pegel"},
    {0x40013B, "GS Chorus-Rückkopplung"},
    {0x40013C, "GS Chorus-Verzögerung"},
    {0x40013D, "GS Chorus-Rate"},
    {0x40013E, "GS Chorus-Tiefe"},
    {0x40013F, "GS Chorus-Anteil zum Hall"},
};
// Part parameters at 40 1p nn, p the part address.
constexpr GsName gsPart[] = {
    {0x00, "Klangnummer"},         {0x02, "Empfangskanal"},       {0x13, "Mono/Poly"},
    {0x15, "Rhythmus-Part"},       {0x16, "Tonhöhe chromatisch"}, {0x17, "Tonhöhe fein"},
    {0x19, "Part-Lautstärke"},     {0x1A, "Anschlagstiefe"},      {0x1B, "Anschlagsversatz"},
    {0x1C, "Part-Panorama"},       {0x1D, "Tastenbereich unten"}, {0x1E, "Tastenbereich oben"},
    {0x1F, "Controller-Nummer 1"}, {0x20, "Controller-Nummer 2"}, {0x21, "Chorus-Anteil"},
    {0x22, "Hall-Anteil"},
};

std::string gsName(int address) {
    for (const GsName& n : gsSystem)
        if (n.address == address) return n.name;
    if ((address >> 12) == 0x401) {
        const int part = (address >> 8) & 0x0F;
        for (const GsName& n : gsPart)
            if (n.address == (address & 0xFF))
                return "GS " + std::string(n.name) + " (Part " +
                       std::to_string(channelOfPart(part)) + ")";
    }
    if ((address >> 12) == 0x402) return "GS Controller-Einstellung";
    if ((address >> 16) == 0x41) return "GS Schlagzeug-Setup";
    return {};
}

void foreignData(MessageMeaning& m, const char* map, int address, const std::uint8_t* data,
                 std::size_t n) {
    const std::string name = map[0] == 'G' ? gsName(address) : std::string();
    if (name.empty()) {
        m.foreign.push_back({std::string(map) + ", unbekannte Adresse " + addressText(address),
                             "Daten " + dataText(data, n)});
    } else {
        m.foreign.push_back(
            {name, "Adresse " + addressText(address) + ", Daten " + dataText(data, n)});
    }
}

void cardDataSet(MessageMeaning& m, const GsMessage& gs) {
    const int a = gs.address;
    // Data sets of more than one byte fill the following addresses one by one.
    for (std::size_t i = 0; i < gs.dataSize; ++i) {
        const int address = a + static_cast<int>(i);
        const int v = gs.data[i];
        const int block = address >> 16;
        const int part = (address >> 8) & 0xFF;
        const int parameter = address & 0xFF;
        if (block == 0x01 && part <= 0x0F) {
            const int ch = channelOfPart(part);
            int slotIndex = -1;
            switch (parameter) {
            case 0x00: {
                SlotSetting s;
                s.kind = kindAssign;
                s.slot = part;
                s.field = SlotField::rxChannel;
                s.value = v + 1; // 00H..0FH: channels 1..16, 10H: none (17)
                s.valid = v <= 0x10;
                m.settings.push_back(s);
                continue;
            }
            case 0x01:
                if (part == 0 && v == 0x01 && gs.dataSize == 1) {
                    m.sort = MeaningSort::drumPart;
                    return;
                }
                break;
            case 0x02:
                slotIndex = slot::modLfoRate;
                break;
            case 0x03:
                slotIndex = slot::modLfoPitch;
                break;
            case 0x04:
                slotIndex = slot::cafTvfCutoff;
                break;
            case 0x05:
                slotIndex = slot::cafAmplitude;
                break;
            case 0x06:
                slotIndex = slot::cafLfoRate;
                break;
            case 0x07:
                slotIndex = slot::cafLfoPitch;
                break;
            default:
                break;
            }
            if (slotIndex >= 0) {
                m.settings.push_back(setting(kindChannel, ch, slotIndex, v));
                continue;
            }
        } else if (block == 0x00 && part == 0x00 && parameter <= 0x09) {
            static constexpr int effectSlots[10] = {slot::reverbType,     slot::reverbLevel,
                                                    slot::reverbTime,     slot::reverbDelayTime,
                                                    slot::reverbFeedback, slot::chorusLevel,
                                                    slot::chorusFeedback, slot::chorusDelay,
                                                    slot::chorusRate,     slot::chorusDepth};
            const int kind = parameter <= 0x04 ? kindReverb : kindChorus;
            m.settings.push_back(setting(kind, -1, effectSlots[parameter], v));
            continue;
        }
        foreignData(m, "Karte", address, gs.data + i, 1);
    }
}

void gsDataSet(MessageMeaning& m, const GsMessage& gs) {
    const std::uint8_t* d = gs.data;
    std::size_t n = gs.dataSize;
    int address = gs.address;
    while (n > 0) {
        if (address == 0x400000 && n >= 4) { // master tune: four nibbles
            const bool nibbles = d[0] < 16 && d[1] < 16 && d[2] < 16 && d[3] < 16;
            const int tune = (d[0] << 12) | (d[1] << 8) | (d[2] << 4) | d[3];
            SlotSetting s = setting(kindTuning, -1, slot::masterTune, nibbles ? tune : notSet);
            if (!nibbles) {
                s.value = tune;
                s.valid = false;
            }
            m.settings.push_back(s);
            d += 4;
            n -= 4;
            address += 4;
            continue;
        }
        if (address == 0x400005) {
            m.settings.push_back(setting(kindTuning, -1, slot::keyShift, d[0]));
        } else if (address == 0x400110 && n >= 16) { // voice reserve of parts 10, 1..9, 11..16
            int sum = 0;
            bool each = true;
            for (int i = 0; i < slotCount; ++i) {
                sum += d[i];
                each = each && d[i] <= voices;
            }
            for (int i = 0; i < slotCount; ++i) {
                SlotSetting s;
                s.kind = kindAssign;
                s.slot = i;
                s.field = SlotField::voiceReserve;
                s.value = d[i];
                s.valid = each && sum <= voices;
                m.settings.push_back(s);
            }
            d += 16;
            n -= 16;
            address += 16;
            continue;
        } else if (!gsName(address).empty()) {
            foreignData(m, "GS", address, d, 1);
        } else {
            // An area without a name: the rest of the message as one.
            foreignData(m, "GS", address, d, n);
            return;
        }
        ++d;
        --n;
        ++address;
    }
}

void sysexMeaning(MessageMeaning& m, const MidiMessage& msg) {
    const GsMessage gs = readGsMessage(msg.bytes, msg.size);
    switch (gs.check) {
    case GsCheck::dataSet:
        m.sort = MeaningSort::settings;
        if (gs.model == modelCard) {
            cardDataSet(m, gs);
        } else {
            gsDataSet(m, gs);
        }
        if (m.sort == MeaningSort::settings && m.settings.empty()) m.sort = MeaningSort::foreign;
        return;
    case GsCheck::badByte:
        m.sort = MeaningSort::rejected;
        m.text = "Byte " + hexH(msg.bytes[gs.badIndex]) + " an Position " +
                 std::to_string(msg.offsetOf(gs.badIndex)) +
                 " ist 80H oder größer, nicht übernommen";
        return;
    case GsCheck::badChecksum:
        m.sort = MeaningSort::rejected;
        m.text = "Prüfsumme " + hexH(gs.checksum) + " an Position " +
                 std::to_string(msg.offsetOf(msg.size - 2)) + " ist falsch (richtig wäre " +
                 hexH(gs.expectedChecksum) + "), nicht übernommen";
        return;
    case GsCheck::tooShort:
        m.sort = MeaningSort::rejected;
        m.text = "Roland-Meldung ist zu kurz für einen Datensatz, nicht übernommen";
        return;
    case GsCheck::unterminated:
        m.sort = MeaningSort::rejected;
        m.text = "System Exclusive ohne F7, nicht übernommen";
        return;
    case GsCheck::notRoland:
        m.foreign.push_back({"System Exclusive, Hersteller " + hexH(gs.manufacturer), ""});
        return;
    case GsCheck::otherModel:
        m.foreign.push_back({"Roland-Meldung, Modell " + hexH(gs.model), ""});
        return;
    case GsCheck::otherCommand:
        m.foreign.push_back({"Roland-Meldung, Befehl " + hexH(gs.command) +
                                 (gs.command == 0x11 ? " (Datenanforderung)" : ""),
                             ""});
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

std::string controllerKind(int c) {
    const char* name = controllerName(c);
    return "Controller " + std::to_string(c) + (name ? std::string(" (") + name + ")" : "");
}

std::string parameterText(const SelectedParameter& p) {
    const char* sort = p.sort == ParameterSort::nrpn ? "NRPN" : "RPN";
    auto half = [](int v) { return v < 0 ? std::string("?") : std::to_string(v); };
    return std::string(sort) + " " + half(p.msb) + "/" + half(p.lsb);
}

// Drum instrument NRPN MSB numbers and the drum slot each sets.
int drumSlot(int msb) {
    switch (msb) {
    case 0x18:
        return slot::drumPitch;
    case 0x1A:
        return slot::drumLevel;
    case 0x1C:
        return slot::drumPan;
    case 0x1D:
        return slot::drumReverbSend;
    case 0x1E:
        return slot::drumChorusSend;
    default:
        return -1;
    }
}

const char* gsNrpnName(int msb, int lsb) {
    if (msb != 0x01) return nullptr;
    switch (lsb) {
    case 0x08:
        return "Vibrato-Rate";
    case 0x09:
        return "Vibrato-Tiefe";
    case 0x0A:
        return "Vibrato-Verzögerung";
    case 0x20:
        return "TVF-Eckfrequenz";
    case 0x21:
        return "TVF-Resonanz";
    case 0x63:
        return "Hüllkurve Anstieg";
    case 0x64:
        return "Hüllkurve Abfall";
    case 0x66:
        return "Hüllkurve Ausklang";
    default:
        return nullptr;
    }
}

void dataEntry(MessageMeaning& m, const MidiMessage& msg, int ch, bool msbByte) {
    const SelectedParameter& p = msg.parameter;
    const int v = msg.bytes[2];
    const std::string byteName = msbByte ? "Daten-MSB" : "Daten-LSB";
    if (p.sort == ParameterSort::rpn && p.msb == 0) {
        if (msbByte && p.lsb == 0) {
            m.sort = MeaningSort::settings;
            m.settings.push_back(setting(kindChannel, ch, slot::pitchBendRange, v));
            return;
        }
        if (msbByte && p.lsb == 2) {
            m.sort = MeaningSort::settings;
            m.settings.push_back(setting(kindChannel, ch, slot::coarseTune, v));
            return;
        }
        if (p.lsb == 1) {
            if (msbByte) {
                m.sort = MeaningSort::fineMsb;
                m.settings.push_back(setting(kindChannel, ch, slot::fineTune, v * 16));
                return;
            }
            if (p.dataMsb >= 0) {
                // The 14-bit value is eight times the stored one; round what lies between.
                const int fine = ((p.dataMsb << 7 | v) + 4) / 8;
                m.sort = MeaningSort::settings;
                m.settings.push_back(setting(kindChannel, ch, slot::fineTune, fine));
                return;
            }
            m.foreign.push_back({"Feinstimmung (RPN 0/1), Daten-LSB ohne Daten-MSB", ""});
            return;
        }
    }
    if (p.sort == ParameterSort::nrpn && msbByte && drumSlot(p.msb) >= 0 && p.lsb >= 0) {
        if (ch == drumChannel) {
            m.sort = MeaningSort::settings;
            SlotSetting s = setting(kindDrum, p.lsb, drumSlot(p.msb), v);
            s.valid = s.valid && slotInRange(kindDrum, slot::note, p.lsb);
            m.settings.push_back(s);
            return;
        }
        m.foreign.push_back({"Schlagzeug-NRPN außerhalb von Kanal 10", ""});
        return;
    }
    if (p.sort == ParameterSort::none) {
        m.foreign.push_back({byteName + " ohne gewählten Parameter", ""});
        return;
    }
    const char* name = p.sort == ParameterSort::nrpn ? gsNrpnName(p.msb, p.lsb) : nullptr;
    m.foreign.push_back(
        {byteName + " für " + parameterText(p) + (name ? std::string(" (") + name + ")" : ""), ""});
}

void controlChange(MessageMeaning& m, const MidiMessage& msg) {
    const int ch = msg.channel();
    const int c = msg.bytes[1];
    const int v = msg.bytes[2];
    switch (c) {
    case 121:
        m.sort = MeaningSort::settings;
        m.settings.push_back(setting(kindChannel, ch, slot::resetControllers, 0));
        return;
    case 101:
    case 100:
    case 99:
    case 98: {
        m.sort = MeaningSort::selection;
        const bool rpn = c >= 100;
        const bool msb = c == 101 || c == 99;
        m.text = std::string(rpn ? "RPN" : "NRPN") + (msb ? " MSB " : " LSB ") + std::to_string(v);
        if (msg.parameter.sort == ParameterSort::none && rpn) {
            m.text += ": Parameterwahl beendet";
        } else if (msg.parameter.msb >= 0 && msg.parameter.lsb >= 0) {
            m.text += ": " + parameterText(msg.parameter) + " gewählt";
        }
        return;
    }
    case 6:
        dataEntry(m, msg, ch, true);
        return;
    case 38:
        dataEntry(m, msg, ch, false);
        return;
    default:
        m.foreign.push_back({controllerKind(c), "Wert " + std::to_string(v)});
        return;
    }
}

void channelMessage(MessageMeaning& m, const MidiMessage& msg) {
    const int type = msg.status() & 0xF0;
    const std::uint8_t* b = msg.bytes;
    switch (type) {
    case 0x80:
        m.foreign.push_back({"Note aus", "Note " + std::to_string(b[1])});
        break;
    case 0x90:
        m.foreign.push_back(
            {b[2] ? "Note an" : "Note aus",
             "Note " + std::to_string(b[1]) + ", Anschlag " + std::to_string(b[2])});
        break;
    case 0xA0:
        m.foreign.push_back({"Polyphoner Druck", "Note " + std::to_string(b[1])});
        break;
    case 0xB0:
        controlChange(m, msg);
        break;
    case 0xC0:
        m.foreign.push_back({"Programmwechsel", "Programm " + std::to_string(b[1] + 1)});
        break;
    case 0xD0:
        m.foreign.push_back({"Kanaldruck", "Wert " + std::to_string(b[1])});
        break;
    case 0xE0:
        m.foreign.push_back({"Pitch-Bend", "Wert " + std::to_string(((b[2] << 7) | b[1]) - 8192)});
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

std::string problemText(const MidiMessage& msg) {
    switch (msg.problem) {
    case MessageProblem::sysexUnterminated:
        return "System Exclusive ohne F7 (abgebrochen an Position " +
               std::to_string(msg.problemPosition) + "), nicht übernommen";
    case MessageProblem::strayEnd:
        return "F7 ohne System Exclusive, nicht übernommen";
    case MessageProblem::strayData:
        return "Datenbytes ohne Status, nicht übernommen";
    case MessageProblem::incomplete:
        return "unvollständige Meldung (abgebrochen an Position " +
               std::to_string(msg.problemPosition) + "), nicht übernommen";
    case MessageProblem::none:
        break;
    }
    return {};
}

} // namespace

int channelOfPart(int part) {
    if (part == 0) return 10;
    return part <= 9 ? part : part + 1;
}

MessageMeaning meaningOf(const MidiMessage& msg) {
    MessageMeaning m;
    if (msg.problem != MessageProblem::none || msg.size == 0) {
        m.sort = MeaningSort::rejected;
        m.text = problemText(msg);
        return m;
    }
    const int status = msg.status();
    if (status == 0xF0) {
        sysexMeaning(m, msg);
    } else if (status < 0xF0) {
        channelMessage(m, msg);
    } else {
        const char* name = systemName(status);
        m.foreign.push_back({name ? name : "Systemmeldung " + hexH(status), ""});
    }
    return m;
}
