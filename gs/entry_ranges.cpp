// The ranges of every slot a dialog can store, and the checks of whole entries against them.
#include "entry_ranges.h"

#include "gs_names.h"
#include "message_table.h"

#include <array>

namespace orvgs {

namespace {

struct Range {
    int low;
    int high;
};

constexpr Range unused{notSet, notSet};
constexpr Range checkBox{0, 0}; // 0 = ticked; notSet = not ticked

// Per kind 100..105: the range of each slot, those of the slots a message carries from the
// message table. notSet is allowed in every used slot except the keys and the reverb type.
constexpr auto slotRanges = [] {
    std::array<std::array<Range, slotCount>, 6> ranges{};
    for (auto& kind : ranges)
        kind.fill(unused);
    for (const MessageRow& row : messageTable) {
        if (row.kind == kindAssign) continue; // checked by assignInRange
        if (row.kind == kindModule) continue; // no entry holds it
        ranges[row.kind - kindChannel][row.slot] = {row.low, row.high};
    }
    // the keys and the one setting no message carries
    ranges[kindChannel - kindChannel][slot::channel] = {1, 16};
    ranges[kindChannel - kindChannel][slot::activatable] = checkBox;
    ranges[kindDrum - kindChannel][slot::note] = {firstDrumNote, lastDrumNote};
    return ranges;
}();

bool isKey(int kind, int index) {
    return index == slot::key && (kind == kindChannel || kind == kindDrum || kind == kindReverb);
}

bool slotsInRange(const SettingEntry& e) {
    const auto& ranges = slotRanges[e.kind - kindChannel];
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
    const bool reserved = e.values[slot::firstPart] != notSet &&
                          voiceReserve(e.values[slot::firstPart]) != noReservation;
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
            if (reserve > voiceTotal) return false;
            voices += reserve;
        } else if (reserve != noReservation) {
            return false;
        }
    }
    return voices <= voiceTotal;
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

std::optional<ShownRange> shownRange(int kind, int index, SlotField field) {
    if (kind == kindAssign) {
        const MessageRow* row = messageRow(kindAssign, 0, field);
        if (!row) return std::nullopt;
        if (field == SlotField::rxChannel) return ShownRange{0, row->high - 1}; // none (17) is 0
        return ShownRange{row->low - row->offset, row->high - row->offset};
    }
    if (kind < kindChannel || kind > kindChorus || index < 0 || index >= slotCount ||
        field != SlotField::whole)
        return std::nullopt;
    const Range& r = slotRanges[kind - kindChannel][index];
    if (r.low == unused.low || (r.low == checkBox.low && r.high == checkBox.high))
        return std::nullopt;
    const MessageRow* row = messageRow(kind, index);
    const int offset = row ? row->offset : 0; // the keys are shown as stored
    return ShownRange{r.low - offset, r.high - offset};
}

bool entryLoadable(const SettingEntry& entry) {
    if (entry.kind < kindChannel || entry.kind > kindChorus) return false;
    if (entry.kind != kindChannel && entry.kind != kindDrum) return true;
    const int key = entry.values[slot::channel];
    return key >= 0 && key <= 999;
}

} // namespace orvgs
