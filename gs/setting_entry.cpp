// Comparing, copying and testing setting entries.
#include "setting_entry.h"

namespace orvgs {

bool equalEntries(const SettingEntry& a, const SettingEntry& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == kindChannel || a.kind == kindDrum)
        return a.values[slot::key] == b.values[slot::key];
    return true;
}

void copyEntry(SettingEntry* target, const SettingEntry* source) {
    if (target == nullptr || source == nullptr) return;
    target->kind = source->kind;
    for (int i = 0; i < slotCount; ++i)
        target->values[i] = source->values[i];
    target->next = source->next;
}

bool isEmptyEntry(const SettingEntry* entry) {
    if (entry == nullptr || entry->kind == kindBlank) return true;
    if (entry->kind == kindReverb) return false;
    // Slot 15 of the other kinds is their key, or unused; only kindAssign keeps data there.
    const int last = entry->kind == kindAssign ? slotCount : slotCount - 1;
    for (int i = 0; i < last; ++i) {
        if (entry->values[i] != notSet) return false;
    }
    return true;
}

} // namespace orvgs
