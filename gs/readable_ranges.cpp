// Which data sets of the message table a device can be asked for, as few requests as possible.
#include "readable_ranges.h"

#include "message_table.h"

#include <algorithm>

namespace orvialst {

namespace {

constexpr int partCount = 16;

// The data bytes a row's data set holds.
unsigned long dataBytes(const MessageRow& row) {
    if (row.kind == kindTuning && row.slot == slot::masterTune) return 4; // four nibbles
    if (row.field == SlotField::voiceReserve) return partCount;           // one per part
    return 1;
}

// Addresses count in 7-bit bytes: CCH 7FH is followed by (CC+1)H 00H.
int linear(int address) {
    return ((address >> 16) & 0x7F) << 14 | ((address >> 8) & 0x7F) << 7 | (address & 0x7F);
}

int bytes(int linearAddress) {
    return ((linearAddress >> 14) & 0x7F) << 16 | ((linearAddress >> 7) & 0x7F) << 8 |
           (linearAddress & 0x7F);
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
            wanted.push_back({row.model, linear(rowAddress(row, part)), dataBytes(row)});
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
        r.address = bytes(r.address);
    return joined;
}

std::vector<kxmidi::DataRequest> dataRequests(std::uint8_t kindBits) {
    std::vector<kxmidi::DataRequest> requests;
    for (const ReadableRange& range : readableRanges(kindBits)) {
        kxmidi::DataRequest r;
        r.model = static_cast<unsigned char>(range.model);
        r.address[0] = static_cast<unsigned char>(range.address >> 16);
        r.address[1] = static_cast<unsigned char>((range.address >> 8) & 0xFF);
        r.address[2] = static_cast<unsigned char>(range.address & 0xFF);
        r.size = range.size;
        requests.push_back(r);
    }
    return requests;
}

} // namespace orvialst
