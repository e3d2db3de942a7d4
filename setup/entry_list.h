// The entry list and the list box rows that show it, one row per entry.
#pragma once

#include "setting_entry.h"

#include <string>

namespace orvialst {

// The row that shows the entry: its kind's label, a tab and a summary (at most 80 characters).
std::string rowText(const orvgs::SettingEntry* entry);

// Links the entry in at the head of the list (which then owns it), adds and selects its row.
void insertEntry(orvgs::SettingEntry* entry);
// The first listed entry equal to the given one, or nullptr.
orvgs::SettingEntry* findEqual(const orvgs::SettingEntry* entry);
// The entry shown in the row of that index, or nullptr (also for -1, no selection).
orvgs::SettingEntry* entryForRow(int index);
// Unlinks, unlists and frees a listed entry, selecting the row before its row; an entry that is
// not in the list is left alone.
void removeEntry(orvgs::SettingEntry* entry);
// Frees every entry, empties the list box and marks the list saved.
void clearEntries();

} // namespace orvialst
