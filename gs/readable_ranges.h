// The addresses a device can be asked for, so that what it answers fills the entries of the
// chosen kinds: every data set of the message table, joined where the addresses run on.
#pragma once

#include <cstdint>
#include <vector>

namespace orvgs {

struct ReadableRange {
    int model;          // 42H the GS map, 56H the card's own
    int address;        // three 7-bit bytes, AAH BBH CCH as 0xAABBCC
    unsigned long size; // data bytes from there
};

// Kind bits as kindFilter holds them (bit 0 kindChannel .. bit 5 kindChorus). Values that only
// travel in controllers (RPNs, drum NRPNs, the controller reset) have no address and are not
// among them; the drum entries have none at all.
std::vector<ReadableRange> readableRanges(std::uint8_t kindBits);

} // namespace orvgs
