// The encoder: each entry's messages from the message table, framed and handed to the destination.
#include "gs_encoder.h"

#include "data_set.h"
#include "parts.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace orvgs {

namespace {

constexpr unsigned char deltaTicks = 0x03;

bool isDataByte(int value) {
    return value >= 0 && value < 0x80;
}

bool isSet(const SettingEntry& e, int index) {
    return e.values[index] != notSet;
}

win::UINT writeBytes(std::FILE* file, const unsigned char* bytes, std::size_t count) {
    if (file == nullptr) return 0;
    return static_cast<win::UINT>(std::fwrite(bytes, 1, count, file));
}

win::UINT appendBytes(std::vector<std::uint8_t>* out, const unsigned char* bytes,
                      std::size_t count) {
    if (out == nullptr) return 0;
    out->insert(out->end(), bytes, bytes + count);
    return static_cast<win::UINT>(count);
}

win::UINT sysex(const Destination& to, int model, std::initializer_list<int> payload) {
    return emitSysex(to, model, payload.begin(), static_cast<int>(payload.size()));
}

// A parameter number with its data entry goes out whole or not at all: a data value that does
// not fit a data byte would leave the card with a selected parameter and nothing set.
win::UINT parameterGroup(const Destination& to, int channel,
                         std::initializer_list<std::pair<int, int>> controllers) {
    for (const auto& [controller, value] : controllers) {
        if (!isDataByte(controller) || !isDataByte(value)) return 0;
    }
    win::UINT total = 0;
    for (const auto& [controller, value] : controllers) {
        total += emitController(to, channel, controller, value);
    }
    return total;
}

// A data set of one byte at a row's address.
win::UINT dataSet(const Destination& to, const MessageRow& row, int part, int value) {
    const int address = rowAddress(row, part);
    return sysex(to, row.model,
                 {(address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF, value});
}

// The set slots of the kind that one byte of the card's map each carries, in the table's order.
win::UINT cardDataSets(const Destination& to, const SettingEntry& e, int part) {
    win::UINT total = 0;
    for (const MessageRow& row : messageTable) {
        if (row.kind != e.kind || row.carrier != Carrier::cardSysex) continue;
        if (isSet(e, row.slot)) total += dataSet(to, row, part, e.values[row.slot]);
    }
    return total;
}

win::UINT channelSysex(const Destination& to, const SettingEntry& e) {
    // Part addresses exist for channels 1..16 only.
    const int part = partAddress(e.values[slot::channel]);
    if (part < 0) return 0;
    return cardDataSets(to, e, part);
}

win::UINT assignSysex(const Destination& to, const SettingEntry& e) {
    const MessageRow& rx = *messageRow(kindAssign, 0, SlotField::rxChannel);
    win::UINT total = 0;
    for (int i = 0; i < slotCount; ++i) {
        const std::int16_t word = e.values[i];
        if (word == notSet || rxChannel(word) == rxNoAssignment) continue;
        total += dataSet(to, rx, i, rxChannel(word) - 1);
    }
    if (isSet(e, slot::firstPart) && voiceReserve(e.values[slot::firstPart]) != noReservation) {
        const int address = messageRow(kindAssign, 0, SlotField::voiceReserve)->address;
        int payload[maxPayload] = {(address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF};
        for (int i = 0; i < slotCount; ++i)
            payload[3 + i] = voiceReserve(e.values[i]);
        total += emitSysex(to, modelGs, payload, maxPayload);
    }
    return total;
}

win::UINT tuningSysex(const Destination& to, const SettingEntry& e) {
    win::UINT total = 0;
    if (isSet(e, slot::keyShift))
        total += dataSet(to, *messageRow(kindTuning, slot::keyShift), 0, e.values[slot::keyShift]);
    // Four hexadecimal digits hold any stored tuning; a negative one is no tuning at all.
    const int tune = e.values[slot::masterTune];
    if (tune != notSet && tune >= 0) {
        const int address = messageRow(kindTuning, slot::masterTune)->address;
        const std::array<int, masterTuneBytes> nibbles = masterTuneNibbles(tune);
        total += sysex(to, modelGs,
                       {(address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF, nibbles[0],
                        nibbles[1], nibbles[2], nibbles[3]});
    }
    return total;
}

win::UINT effectSysex(const Destination& to, const SettingEntry& e) {
    return cardDataSets(to, e, 0);
}

win::UINT channelControllers(const Destination& to, const SettingEntry& e) {
    const int ch = e.values[slot::channel];
    win::UINT total = 0;
    for (const MessageRow& row : messageTable) {
        if (row.kind != kindChannel || row.carrier != Carrier::rpn || !isSet(e, row.slot)) continue;
        const int value = e.values[row.slot];
        const std::pair<int, int> select[] = {{101, row.address >> 7}, {100, row.address & 0x7F}};
        if (row.slot != slot::fineTune) {
            total += parameterGroup(to, ch, {select[0], select[1], {6, value}});
        } else if (value >= 0) {
            // Below 0 the division and remainder would not give the two data bytes.
            total += parameterGroup(
                to, ch, {select[0], select[1], {6, value / 16}, {38, (value % 16) * 8}});
        }
    }
    return total;
}

win::UINT drumControllers(const Destination& to, const SettingEntry& e) {
    win::UINT total = 0;
    for (const MessageRow& row : messageTable) {
        if (row.carrier != Carrier::drumNrpn || !isSet(e, row.slot)) continue;
        total += parameterGroup(
            to, drumChannel,
            {{99, row.address}, {98, e.values[slot::note]}, {6, e.values[row.slot]}});
    }
    // The null RPN, so that no data entry after the list changes a drum instrument.
    total += emitController(to, drumChannel, 101, 127);
    total += emitController(to, drumChannel, 100, 127);
    return total;
}

} // namespace

win::UINT emitSysex(const Destination& to, int model, const int* payload, int n) {
    if (payload == nullptr || n < 1 || n > maxPayload || !isDataByte(model)) return 0;
    unsigned char message[maxPayload + 7];
    message[0] = 0xF0;
    message[1] = 0x41;
    message[2] = 0x10;
    message[3] = static_cast<unsigned char>(model);
    message[4] = 0x12;
    for (int i = 0; i < n; ++i) {
        if (!isDataByte(payload[i])) return 0;
        message[5 + i] = static_cast<unsigned char>(payload[i]);
    }
    message[5 + n] = dataSetChecksum(message + 5, message + 5 + n);
    message[6 + n] = 0xF7;
    const int length = n + 7;

    switch (to.mode) {
    case toDevice: {
        if (!to.device) return 0;
        const win::UINT sent = to.device->sendSysex(message, static_cast<win::UINT>(length));
        if (sent != static_cast<win::UINT>(length) && to.unsent) ++*to.unsent;
        return sent;
    }
    case toMidiFileTrack: {
        // delta, F0, the length of the rest up to F7, then the rest
        unsigned char event[maxPayload + 9];
        event[0] = deltaTicks;
        event[1] = 0xF0;
        event[2] = static_cast<unsigned char>(n + 6);
        for (int i = 1; i < length; ++i)
            event[2 + i] = message[i];
        return writeBytes(to.file, event, static_cast<std::size_t>(length + 2));
    }
    case toSysexFile:
        return writeBytes(to.file, message, static_cast<std::size_t>(length));
    case toBytes:
        return appendBytes(to.bytes, message, static_cast<std::size_t>(length));
    default:
        return 0;
    }
}

win::UINT emitController(const Destination& to, int channel, int controller, int value) {
    if (channel < 1 || channel > 16 || !isDataByte(controller) || !isDataByte(value)) return 0;
    const auto status = static_cast<unsigned char>(0xB0 + channel - 1);
    switch (to.mode) {
    case toDevice: {
        if (!to.device) return 0;
        const win::UINT error = to.device->sendShort(status, static_cast<unsigned char>(controller),
                                                     static_cast<unsigned char>(value));
        if ((error != 0 || !to.device->open()) && to.unsent) ++*to.unsent;
        return error;
    }
    case toMidiFileTrack: {
        const unsigned char event[] = {deltaTicks, status, static_cast<unsigned char>(controller),
                                       static_cast<unsigned char>(value)};
        return writeBytes(to.file, event, sizeof event);
    }
    case toBytes: {
        const unsigned char message[] = {status, static_cast<unsigned char>(controller),
                                         static_cast<unsigned char>(value)};
        return appendBytes(to.bytes, message, sizeof message);
    }
    default:
        return 0; // a raw System Exclusive file holds System Exclusive messages only
    }
}

win::UINT encodeEntries(const SettingEntry* list, const Destination& to, const Selection& what) {
    win::UINT total = 0;

    if (what.messages != controllersOnly) {
        if (what.includes(kindDrum)) {
            for (const SettingEntry* e = list; e != nullptr; e = e->next) {
                if (e->kind != kindDrum) continue;
                // Switches part 10 to drums, once for all drum notes.
                total += sysex(to, modelCard,
                               {drumSwitchAddress >> 16, (drumSwitchAddress >> 8) & 0xFF,
                                drumSwitchAddress & 0xFF, 0x01});
                break;
            }
        }
        for (const SettingEntry* e = list; e != nullptr; e = e->next) {
            if (!what.includes(e->kind)) continue;
            switch (e->kind) {
            case kindChannel:
                total += channelSysex(to, *e);
                break;
            case kindAssign:
                total += assignSysex(to, *e);
                break;
            case kindTuning:
                total += tuningSysex(to, *e);
                break;
            case kindReverb:
            case kindChorus:
                total += effectSysex(to, *e);
                break;
            default:
                break;
            }
        }
    }

    if (what.messages != sysexOnly) {
        if (what.includes(kindChannel)) {
            for (const SettingEntry* e = list; e != nullptr; e = e->next) {
                if (e->kind == kindChannel && isSet(*e, slot::resetControllers)) {
                    total +=
                        emitController(to, e->values[slot::channel],
                                       messageRow(kindChannel, slot::resetControllers)->address, 0);
                }
            }
        }
        for (const SettingEntry* e = list; e != nullptr; e = e->next) {
            if (!what.includes(e->kind)) continue;
            if (e->kind == kindChannel) total += channelControllers(to, *e);
            if (e->kind == kindDrum) total += drumControllers(to, *e);
        }
    }
    return total;
}

} // namespace orvgs
