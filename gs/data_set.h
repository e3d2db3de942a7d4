// The Roland data set as both maps frame it: its checksum, addresses counted in 7-bit bytes, and
// the values that take more than one data byte. Header only: KXMIDI builds its data requests
// from the same facts without linking the codec.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvgs {

// The checksum of a data set or data request over its address, size and data bytes [from, to):
// with it they add up to a multiple of 128.
template <typename Byte> constexpr std::uint8_t dataSetChecksum(const Byte* from, const Byte* to) {
    unsigned sum = 0;
    for (const Byte* p = from; p != to; ++p)
        sum += static_cast<unsigned>(*p);
    return static_cast<std::uint8_t>((128 - sum % 128) % 128);
}

// Three 7-bit bytes, high first, as one number: a request's size, or an address counted in bytes.
constexpr unsigned long sevenBitNumber(const std::uint8_t* b) {
    return static_cast<unsigned long>(b[0]) << 14 | static_cast<unsigned long>(b[1]) << 7 | b[2];
}

// The same number back into three 7-bit bytes; what does not fit 21 bits is cut.
constexpr void putSevenBitNumber(unsigned long value, std::uint8_t* b) {
    b[0] = static_cast<std::uint8_t>(value >> 14 & 0x7F);
    b[1] = static_cast<std::uint8_t>(value >> 7 & 0x7F);
    b[2] = static_cast<std::uint8_t>(value & 0x7F);
}

// A data set's three address bytes as the message table writes them (AAH BBH CCH as 0xAABBCC).
constexpr int addressAt(const std::uint8_t* b) {
    return b[0] << 16 | b[1] << 8 | b[2];
}

// Addresses count in 7-bit bytes: AAH BBH 7FH is followed by AAH (BB+1)H 00H. The linear form
// counts the bytes from 00 00 00 on.
constexpr long linearAddress(int address) {
    return static_cast<long>(address >> 16 & 0x7F) << 14 | (address >> 8 & 0x7F) << 7 |
           (address & 0x7F);
}

constexpr int tableAddress(long linear) {
    return static_cast<int>((linear >> 14 & 0x7F) << 16 | (linear >> 7 & 0x7F) << 8 |
                            (linear & 0x7F));
}

// The address n bytes on, past 7F 7F 7F round to 00 00 00.
constexpr int addressPlus(int address, std::size_t n) {
    return tableAddress((linearAddress(address) + static_cast<long>(n)) & 0x1FFFFF);
}

// The master tune travels as four nibbles, high first, each in the low four bits of a data byte.
inline constexpr std::size_t masterTuneBytes = 4;

constexpr std::array<int, masterTuneBytes> masterTuneNibbles(int value) {
    return {value >> 12 & 0x0F, value >> 8 & 0x0F, value >> 4 & 0x0F, value & 0x0F};
}

// The value of four data bytes; meant only when each is a nibble (masterTuneIsNibbles).
constexpr int masterTuneValue(const std::uint8_t* d) {
    return d[0] << 12 | d[1] << 8 | d[2] << 4 | d[3];
}

constexpr bool masterTuneIsNibbles(const std::uint8_t* d) {
    return d[0] < 16 && d[1] < 16 && d[2] < 16 && d[3] < 16;
}

} // namespace orvgs
