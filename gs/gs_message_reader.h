// Checks a System Exclusive message as a Roland data set (DT1) of the GS map or the card's map
// and takes it apart into device, model, address and data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvgs {

enum class GsCheck {
    dataSet,      // a data set of model 42H or 56H with a good checksum
    badByte,      // a byte of 80H or more between F0 and F7
    notRoland,    // another manufacturer
    otherModel,   // a Roland message for another model
    otherCommand, // model 42H or 56H, but not the data set command 12H
    tooShort,     // no room for the address, a data byte and the checksum
    badChecksum,
    unterminated, // no F7 at the end
};

struct GsMessage {
    GsCheck check = GsCheck::tooShort;
    int device = -1; // device id, any value
    int model = -1;
    int command = -1;
    int address = 0;                    // the three address bytes, most significant first
    const std::uint8_t* data = nullptr; // the data bytes after the address
    std::size_t dataSize = 0;
    int checksum = -1;         // as sent
    int expectedChecksum = -1; // as the address and data require
    std::size_t badIndex = 0;  // badByte: index of the byte in the message
    int manufacturer = -1;
};

// `bytes` is the whole message from F0 on.
GsMessage readGsMessage(const std::uint8_t* bytes, std::size_t size);

} // namespace orvgs
