// Roland data set and data request messages with their checksums, as tests write the messages
// they feed in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace orvtest {

inline std::vector<std::uint8_t> dataSet(int device, int model,
                                         std::initializer_list<int> payload) {
    std::vector<std::uint8_t> m = {0xF0, 0x41, static_cast<std::uint8_t>(device),
                                   static_cast<std::uint8_t>(model), 0x12};
    int sum = 0;
    for (int b : payload) {
        m.push_back(static_cast<std::uint8_t>(b));
        sum += b;
    }
    m.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    m.push_back(0xF7);
    return m;
}

// RQ1 for `size` bytes from the address a1 a2 a3.
inline std::vector<std::uint8_t> dataRequest(int device, int model, int a1, int a2, int a3,
                                             int size) {
    const int payload[6] = {a1, a2, a3, size >> 14 & 0x7F, size >> 7 & 0x7F, size & 0x7F};
    std::vector<std::uint8_t> m = {0xF0, 0x41, static_cast<std::uint8_t>(device),
                                   static_cast<std::uint8_t>(model), 0x11};
    int sum = 0;
    for (int b : payload) {
        m.push_back(static_cast<std::uint8_t>(b));
        sum += b;
    }
    m.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    m.push_back(0xF7);
    return m;
}

} // namespace orvtest
