// The check of a System Exclusive message as a Roland data set, and where its data lies.
#include "gs_message_reader.h"

#include "data_set.h"
#include "gs_encoder.h"

namespace orvgs {

namespace {

constexpr int roland = 0x41;
constexpr int dataSet1 = 0x12;
constexpr std::size_t frame = 5;                        // F0, manufacturer, device, model, command
constexpr std::size_t smallest = frame + 3 + 1 + 1 + 1; // address, one data byte, checksum, F7

} // namespace

GsMessage readGsMessage(const std::uint8_t* bytes, std::size_t size) {
    GsMessage m;
    if (size < 2 || bytes[0] != 0xF0) return m;
    const bool terminated = bytes[size - 1] == 0xF7;
    const std::size_t bodyEnd = terminated ? size - 1 : size;
    for (std::size_t i = 1; i < bodyEnd; ++i) {
        if (bytes[i] >= 0x80) {
            m.check = GsCheck::badByte;
            m.badIndex = i;
            return m;
        }
    }
    m.manufacturer = bytes[1];
    if (bytes[1] != roland) {
        m.check = GsCheck::notRoland;
        return m;
    }
    if (size > 2) m.device = bytes[2];
    if (size > 3) m.model = bytes[3];
    if (size > 4) m.command = bytes[4];
    if (!terminated) {
        m.check = GsCheck::unterminated;
        return m;
    }
    if (size < frame + 1) {
        m.check = GsCheck::tooShort;
        return m;
    }
    if (m.model != modelGs && m.model != modelCard) {
        m.check = GsCheck::otherModel;
        return m;
    }
    if (m.command != dataSet1) {
        m.check = GsCheck::otherCommand;
        return m;
    }
    if (size < smallest) {
        m.check = GsCheck::tooShort;
        return m;
    }
    const std::size_t checksumAt = size - 2;
    m.address = addressAt(bytes + frame);
    m.data = bytes + 8;
    m.dataSize = checksumAt - 8;
    m.checksum = bytes[checksumAt];
    m.expectedChecksum = dataSetChecksum(bytes + frame, bytes + checksumAt);
    m.check = m.checksum == m.expectedChecksum ? GsCheck::dataSet : GsCheck::badChecksum;
    return m;
}

} // namespace orvgs
