// The bytes of a settings file (".orv"): "KX", a 16-bit count, then 34-byte records, newest
// entry first, all little-endian; read into and written from a plain list of entries.
#pragma once

#include "setting_entry.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace orvgs {

// Whether the kind is one of the kinds 100..105 whose bit is set in kinds (allKinds' bits).
bool kindInSelection(int kind, std::uint8_t kinds);

// False when the file does not begin with "KX". Otherwise the records as they stand, all kinds
// and values unchecked: a file that ends early gives the whole records it holds, and *count (if
// given) the number its count announces, 0 for a negative count, which announces none.
bool readSettingsRecords(std::FILE* f, std::vector<SettingEntry>* records, int* count = nullptr);

// The list's entries of the chosen kinds, in list order, after "KX" and their count; false when
// the count could not be placed in front of them.
bool writeSettingsRecords(std::FILE* f, const SettingEntry* list, std::uint8_t kinds);

} // namespace orvgs
