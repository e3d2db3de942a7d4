// A Roland data set message with its checksum, as tests write the messages they feed in.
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

} // namespace orvtest
