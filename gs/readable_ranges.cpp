// Which data sets of the message table a device can be asked for, as few requests as possible.
#include "readable_ranges.h"

#include "data_set.h"
#include "message_table.h"
#include "parts.h"

#include <algorithm>

namespace orvgs {

namespace {

// The data bytes a row's data set holds.
unsigned long dataBytes(const MessageRow& row) {
    if (row.kind == kindTuning && row.slot == slot::masterTune) return masterTuneBytes;
    if (row.field == SlotField::voiceReserve) return voiceReserveBytes;
    return 1;
}

} // namespace

std::vector<ReadableRange> readableRanges(std::uint8_t kindBits) {
    std::vector<ReadableRange> wanted;
    for (const MessageRow& row : messageTable) {
        if (row.kind == kindModule) continue; // no entry could hold what it answers
        if (!(kindBits & (1u << (row.kind - kindChannel)))) continue;
        if (row.carrier != Carrier::cardSysex && row.carrier != Carrier::gsSysex) continue;
        const int parts = row.perPart ? partCount : 1;
        for (int part = 0; part < parts; ++part)
            wanted.push_back({row.model, static_cast<int>(linearAddress(rowAddress(row, part))),
                              dataBytes(row)});
    }
    std::sort(wanted.begin(), wanted.end(), [](const ReadableRange& a, const ReadableRange& b) {
        return a.model != b.model ? a.model < b.model : a.address < b.address;
    });
    std::vector<ReadableRange> joined;
    for (const ReadableRange& r : wanted) {
        ReadableRange* last = joined.empty() ? nullptr : &joined.back();
        const long lastEnd = last ? last->address + static_cast<long>(last->size) : 0;
        if (last && last->model == r.model && r.address <= lastEnd) {
            last->size = std::max<unsigned long>(last->size, r.address + r.size - last->address);
        } else {
            joined.push_back(r);
        }
    }
    for (ReadableRange& r : joined)
        r.address = tableAddress(r.address);
    return joined;
}

} // namespace orvgs
