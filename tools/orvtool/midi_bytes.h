// Raw MIDI bytes as orvtool reads and prints them: hexadecimal text, and a byte stream checked
// and cut into whole messages before anything is sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvtool {

using MidiMessage = std::vector<std::uint8_t>;

// "F0 41 10 ..." (pairs may also stand together, "F04110"); false with a German reason naming
// the place of the first fault.
bool parseHexBytes(const std::string& text, std::vector<std::uint8_t>* bytes, std::string* error);

// Cuts a byte stream into whole messages: System Exclusive F0..F7 with only data bytes between,
// and short messages with their full number of data bytes. Running status, real-time bytes and
// undefined status bytes are refused. False with a German reason naming the byte (counted from
// 1) where the first fault is; then messages holds nothing.
bool splitMidiBytes(const std::vector<std::uint8_t>& bytes, std::vector<MidiMessage>* messages,
                    std::string* error);

// "F0 41 10 42 12 40 00 7F 00 41 F7"
std::string hexLine(const MidiMessage& message);

} // namespace orvtool
