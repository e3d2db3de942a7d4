// The row texts' summaries, one form per kind.
#include "entry_rows.h"

#include "gs_names.h"

namespace orvgs {

namespace {

bool isSet(const SettingEntry& e, int index) {
    return e.values[index] != notSet;
}

void appendChannelRow(std::string& row, const SettingEntry& e) {
    const int ch = e.values[slot::channel];
    if (ch < 10) row += "  ";
    row += std::to_string(ch);
    row += "    ";
    if (e.values[slot::resetControllers] == 0) row += 'Z';
    if (e.values[slot::activatable] == 0) row += 'A';
    row += '\t';
    if (isSet(e, slot::pitchBendRange)) row += "Ptch   ";
    if (isSet(e, slot::modLfoRate) || isSet(e, slot::modLfoPitch)) row += "Mod   ";
    if (isSet(e, slot::cafTvfCutoff) || isSet(e, slot::cafLfoRate) ||
        isSet(e, slot::cafAmplitude) || isSet(e, slot::cafLfoPitch)) {
        row += "ChA   ";
    }
    if (isSet(e, slot::coarseTune) || isSet(e, slot::fineTune)) row += "St";
}

void appendDrumRow(std::string& row, const SettingEntry& e) {
    const int n = e.values[slot::note];
    row += "    ";
    if (n < 10) row += "  ";
    if (n < 100) row += "  ";
    row += std::to_string(n);
    row += '\t';
    if (isSet(e, slot::drumPitch)) row += "Ptch   ";
    if (isSet(e, slot::drumPan)) row += "Bal   ";
    if (isSet(e, slot::drumReverbSend)) row += "Hll   ";
    if (isSet(e, slot::drumChorusSend)) row += "Ch   ";
    if (isSet(e, slot::drumLevel)) row += 'T';
}

void appendAssignRow(std::string& row, const SettingEntry& e) {
    if (!isSet(e, slot::firstPart) || voiceReserve(e.values[slot::firstPart]) == noReservation)
        return;
    for (int i = 0; i < slotCount; ++i) {
        if (i > 0) row += ',';
        row += std::to_string(voiceReserve(e.values[i]));
    }
}

void appendTuningRow(std::string& row, const SettingEntry& e) {
    row += '\t';
    if (isSet(e, slot::keyShift)) {
        row += "Pitch: " + std::to_string(e.values[slot::keyShift] - 64);
        row += '\t';
    }
    if (isSet(e, slot::masterTune))
        row += "fein: " + std::to_string(e.values[slot::masterTune] - 1024);
}

void appendReverbRow(std::string& row, const SettingEntry& e) {
    // Shorter than the dialog's type names, to keep the row narrow.
    static constexpr const char* typeNames[] = {"Raum 1",  "Raum 2", "Raum 3", "Halle 1",
                                                "Halle 2", "Ebene",  "Echo",   "Echo(B)"};
    const int type = e.values[slot::reverbType];
    if (type >= 0 && type < 8) row += typeNames[type];
    static constexpr struct {
        int slot;
        char letter;
    } shown[] = {{slot::reverbLevel, 'L'},
                 {slot::reverbTime, 'Z'},
                 {slot::reverbDelayTime, 'E'},
                 {slot::reverbFeedback, 'F'}};
    for (const auto& s : shown) {
        if (!isSet(e, s.slot)) continue;
        row += ", ";
        row += s.letter;
        row += std::to_string(e.values[s.slot]);
    }
}

void appendChorusRow(std::string& row, const SettingEntry& e) {
    static constexpr struct {
        int slot;
        char letter;
    } shown[] = {{slot::chorusLevel, 'L'},
                 {slot::chorusFeedback, 'F'},
                 {slot::chorusDelay, 'E'},
                 {slot::chorusRate, 'R'},
                 {slot::chorusDepth, 'G'}};
    bool first = true;
    for (const auto& s : shown) {
        if (!isSet(e, s.slot)) continue;
        if (!first) row += ", ";
        first = false;
        row += s.letter;
        row += std::to_string(e.values[s.slot]);
    }
}

} // namespace

const char* kindLabel(int kind) {
    if (kind < kindChannel || kind > kindChorus) return "";
    return kindLabelTexts[kind - kindChannel];
}

std::string rowSummary(const SettingEntry& entry) {
    std::string row;
    switch (entry.kind) {
    case kindChannel:
        appendChannelRow(row, entry);
        break;
    case kindDrum:
        appendDrumRow(row, entry);
        break;
    case kindAssign:
        appendAssignRow(row, entry);
        break;
    case kindTuning:
        appendTuningRow(row, entry);
        break;
    case kindReverb:
        appendReverbRow(row, entry);
        break;
    case kindChorus:
        appendChorusRow(row, entry);
        break;
    default:
        break;
    }
    return row;
}

} // namespace orvgs
