// The sixteen parts of a GS module and the MIDI channels they receive on after a reset: part
// address 0 is the drum part on channel 10, parts 1..9 keep their number, 10..15 are channels
// 11..16. The part address is the low four bits of the middle address byte of a part's block.
#pragma once

namespace orvgs {

inline constexpr int partCount = 16;

// The voice reserve of all parts travels in one data set of one byte a part, in part address
// order (parts 10, 1..9, 11..16).
inline constexpr int voiceReserveBytes = partCount;

// Part address of a MIDI channel 1..16; -1 for a channel outside 1..16.
constexpr int partAddress(int channel) {
    if (channel < 1 || channel > 16) return -1;
    if (channel == 10) return 0;
    return channel < 10 ? channel : channel - 1;
}

// Channel 1..16 of a part address 0..15.
constexpr int channelOfPart(int part) {
    if (part == 0) return 10;
    return part <= 9 ? part : part + 1;
}

// The part address in the address of a part's parameter: the low four bits of its middle byte
// (GS 40 1p xx, the card's 01 0p xx).
constexpr int partOfAddress(int address) {
    return address >> 8 & 0x0F;
}

} // namespace orvgs
