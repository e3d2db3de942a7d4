#include "entry_ranges.h"

namespace orvialst {

namespace {

struct Range {
    int low;
    int high;
};

constexpr Range unused{notSet, notSet};
constexpr Range signed64{0, 127}; // -64..63 stored + 64
constexpr Range plain127{0, 127};
constexpr Range semitones24{40, 88}; // -24..24 stored + 64
constexpr Range fine1000{24, 2024};  // -1000..1000 stored + 1024
constexpr Range checkBox{0, 0};      // 0 = ticked; notSet = not ticked

// Per kind 100..105: the range of each slot. notSet is allowed in every used slot except the
// keys and the reverb type.
constexpr Range slotRanges[6][slotCount] = {
    // kindChannel
    {semitones24, signed64, signed64, signed64, signed64, unused, fine1000, unused, unused,
     plain127, plain127, Range{0, 24}, unused, checkBox, checkBox, Range{1, 16}},
    // kindDrum
    {unused, signed64, signed64, unused, unused, unused, unused, unused, unused, plain127, plain127,
     plain127, unused, unused, unused, Range{27, 88}},
    // kindAssign: checked by assignInRange
    {},
    // kindTuning
    {semitones24, unused, unused, unused, unused, unused, fine1000, unused, unused, unused, unused,
     unused, unused, unused, unused, unused},
    // kindReverb
    {unused, unused, unused, unused, unused, unused, unused, unused, unused, plain127, plain127,
     plain127, plain127, unused, unused, Range{0, 7}},
    // kindChorus
    {unused, unused, unused, unused, unused, unused, unused, unused, unused, plain127, plain127,
     plain127, plain127, plain127, unused, unused},
};

bool isKey(int kind, int index) {
    return index == slot::channel &&
           (kind == kindChannel || kind == kindDrum || kind == kindReverb);
}

bool slotsInRange(const SettingEntry& e) {
    const Range* ranges = slotRanges[e.kind - kindChannel];
    for (int i = 0; i < slotCount; ++i) {
        const int v = e.values[i];
        if (v == notSet && !isKey(e.kind, i)) continue;
        if (v < ranges[i].low || v > ranges[i].high || v == notSet) return false;
    }
    return true;
}

// Either every part has a reserve (0..26 voices, at most 26 together) or none has; a part's
// receive channel is 1..16, 17 for none, or 0 for no assignment.
bool assignInRange(const SettingEntry& e) {
    const bool reserved = e.values[0] != notSet && voiceReserve(e.values[0]) != noReservation;
    int voices = 0;
    for (int i = 0; i < slotCount; ++i) {
        const std::int16_t word = e.values[i];
        if (word == notSet) {
            if (reserved) return false;
            continue;
        }
        if (rxChannel(word) > rxNone) return false;
        const int reserve = voiceReserve(word);
        if (reserved) {
            if (reserve > 26) return false;
            voices += reserve;
        } else if (reserve != noReservation) {
            return false;
        }
    }
    return voices <= 26;
}

} // namespace

bool entryInRange(const SettingEntry& entry) {
    if (entry.kind < kindChannel || entry.kind > kindChorus) return false;
    if (entry.kind == kindAssign) return assignInRange(entry);
    return slotsInRange(entry);
}

bool slotInRange(int kind, int index, int value) {
    if (kind < kindChannel || kind > kindChorus || kind == kindAssign) return false;
    if (index < 0 || index >= slotCount || value == notSet) return false;
    const Range& r = slotRanges[kind - kindChannel][index];
    return value >= r.low && value <= r.high;
}

bool entryLoadable(const SettingEntry& entry) {
    if (entry.kind < kindChannel || entry.kind > kindChorus) return false;
    if (entry.kind != kindChannel && entry.kind != kindDrum) return true;
    const int key = entry.values[slot::channel];
    return key >= 0 && key <= 999;
}

} // namespace orvialst
