// Reads back what the encoder wrote, independently of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes readAll(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    Bytes out;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        out.push_back(static_cast<std::uint8_t>(c));
    return out;
}

// The events of a MIDI-file track body, each as the message it carries (a System Exclusive
// event as F0 ... F7 without its length byte). Fails the test when an event is not framed as
// delta 03 followed by F0 and a length, or by a status and two data bytes.
inline std::vector<Bytes> trackEvents(const Bytes& track) {
    std::vector<Bytes> events;
    std::size_t at = 0;
    while (at < track.size()) {
        EXPECT_EQ(track[at], 0x03) << "delta at " << at;
        if (at + 1 >= track.size()) {
            ADD_FAILURE() << "event cut off at " << at;
            break;
        }
        if (track[at + 1] == 0xF0) {
            const std::size_t length = at + 2 < track.size() ? track[at + 2] : 0;
            if (at + 3 + length > track.size() || length == 0) {
                ADD_FAILURE() << "System Exclusive event cut off at " << at;
                break;
            }
            Bytes message{0xF0};
            message.insert(message.end(), track.begin() + static_cast<long>(at + 3),
                           track.begin() + static_cast<long>(at + 3 + length));
            EXPECT_EQ(message.back(), 0xF7) << "event at " << at;
            events.push_back(message);
            at += 3 + length;
        } else {
            if (at + 4 > track.size()) {
                ADD_FAILURE() << "controller event cut off at " << at;
                break;
            }
            events.push_back(Bytes(track.begin() + static_cast<long>(at + 1),
                                   track.begin() + static_cast<long>(at + 4)));
            at += 4;
        }
    }
    return events;
}

// The messages of a raw System Exclusive file, each F0 ... F7.
inline std::vector<Bytes> sysexMessages(const Bytes& raw) {
    std::vector<Bytes> messages;
    Bytes current;
    for (std::uint8_t b : raw) {
        if (current.empty()) {
            EXPECT_EQ(b, 0xF0) << "message start";
        }
        current.push_back(b);
        if (b == 0xF7) {
            messages.push_back(current);
            current.clear();
        }
    }
    EXPECT_TRUE(current.empty()) << "unterminated message";
    return messages;
}
