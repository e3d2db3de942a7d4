// The text of the row that shows an entry in the list: its kind's label, a tab and a summary.
#pragma once

#include "setting_entry.h"

#include <string>

namespace orvgs {

// The kind's label, or "" for a kind outside 100..105.
const char* kindLabel(int kind);

// What the row shows after the label and its tab (for a kind outside 100..105, nothing).
std::string rowSummary(const SettingEntry& entry);

} // namespace orvgs
