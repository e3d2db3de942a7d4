#include "gs_encoder.h"

#include "editor_state.h"

#include <kxmidi/midi_output.h>

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace orvialst {

namespace {

constexpr unsigned char deltaTicks = 0x03;

bool isDataByte(int value) {
    return value >= 0 && value < 0x80;
}

bool isSet(const SettingEntry& e, int index) {
    return e.values[index] != notSet;
}

win::UINT writeBytes(const unsigned char* bytes, std::size_t count) {
    if (editor.outputFile == nullptr) return 0;
    return static_cast<win::UINT>(std::fwrite(bytes, 1, count, editor.outputFile));
}

win::UINT sysex(int model, std::initializer_list<int> payload) {
    return emitSysex(model, payload.begin(), static_cast<int>(payload.size()));
}

// A parameter number with its data entry goes out whole or not at all: a data value that does
// not fit a data byte would leave the card with a selected parameter and nothing set.
win::UINT parameterGroup(int channel, std::initializer_list<std::pair<int, int>> controllers) {
    for (const auto& [controller, value] : controllers) {
        if (!isDataByte(controller) || !isDataByte(value)) return 0;
    }
    win::UINT total = 0;
    for (const auto& [controller, value] : controllers) {
        total += emitController(channel, controller, value);
    }
    return total;
}

win::UINT channelSysex(const SettingEntry& e) {
    static constexpr struct {
        int slot;
        int parameter;
    } order[] = {{slot::cafTvfCutoff, 0x04}, {slot::modLfoRate, 0x02},  {slot::cafLfoRate, 0x06},
                 {slot::cafAmplitude, 0x05}, {slot::modLfoPitch, 0x03}, {slot::cafLfoPitch, 0x07}};
    // Part addresses exist for channels 1..16 only.
    const int part = partAddress(e.values[slot::channel]);
    if (part < 0) return 0;
    win::UINT total = 0;
    for (const auto& o : order) {
        if (isSet(e, o.slot))
            total += sysex(modelCard, {0x01, part, o.parameter, e.values[o.slot]});
    }
    return total;
}

win::UINT assignSysex(const SettingEntry& e) {
    win::UINT total = 0;
    for (int i = 0; i < slotCount; ++i) {
        const std::int16_t word = e.values[i];
        if (word == notSet || rxChannel(word) == rxNoAssignment) continue;
        total += sysex(modelCard, {0x01, i, 0x00, rxChannel(word) - 1});
    }
    if (isSet(e, 0) && voiceReserve(e.values[0]) != noReservation) {
        int payload[maxPayload] = {0x40, 0x01, 0x10};
        for (int i = 0; i < slotCount; ++i)
            payload[3 + i] = voiceReserve(e.values[i]);
        total += emitSysex(modelGs, payload, maxPayload);
    }
    return total;
}

win::UINT tuningSysex(const SettingEntry& e) {
    win::UINT total = 0;
    if (isSet(e, slot::keyShift))
        total += sysex(modelGs, {0x40, 0x00, 0x05, e.values[slot::keyShift]});
    // Four hexadecimal digits hold any stored tuning; a negative one is no tuning at all.
    const int tune = e.values[slot::masterTune];
    if (tune != notSet && tune >= 0) {
        total += sysex(modelGs, {0x40, 0x00, 0x00, (tune >> 12) & 0xF, (tune >> 8) & 0xF,
                                 (tune >> 4) & 0xF, tune & 0xF});
    }
    return total;
}

win::UINT reverbSysex(const SettingEntry& e) {
    win::UINT total = sysex(modelCard, {0x00, 0x00, 0x00, e.values[slot::reverbType]});
    static constexpr struct {
        int slot;
        int parameter;
    } order[] = {{slot::reverbLevel, 0x01},
                 {slot::reverbTime, 0x02},
                 {slot::reverbDelayTime, 0x03},
                 {slot::reverbFeedback, 0x04}};
    for (const auto& o : order) {
        if (isSet(e, o.slot))
            total += sysex(modelCard, {0x00, 0x00, o.parameter, e.values[o.slot]});
    }
    return total;
}

win::UINT chorusSysex(const SettingEntry& e) {
    static constexpr struct {
        int slot;
        int parameter;
    } order[] = {{slot::chorusLevel, 0x05},
                 {slot::chorusFeedback, 0x06},
                 {slot::chorusDelay, 0x07},
                 {slot::chorusRate, 0x08},
                 {slot::chorusDepth, 0x09}};
    win::UINT total = 0;
    for (const auto& o : order) {
        if (isSet(e, o.slot))
            total += sysex(modelCard, {0x00, 0x00, o.parameter, e.values[o.slot]});
    }
    return total;
}

win::UINT channelControllers(const SettingEntry& e) {
    const int ch = e.values[slot::channel];
    win::UINT total = 0;
    if (isSet(e, slot::pitchBendRange)) {
        total += parameterGroup(ch, {{101, 0}, {100, 0}, {6, e.values[slot::pitchBendRange]}});
    }
    if (isSet(e, slot::fineTune)) {
        const int fine = e.values[slot::fineTune];
        // Below 0 the division and remainder would not give the two data bytes.
        if (fine >= 0) {
            total +=
                parameterGroup(ch, {{101, 0}, {100, 1}, {6, fine / 16}, {38, (fine % 16) * 8}});
        }
    }
    if (isSet(e, slot::coarseTune)) {
        total += parameterGroup(ch, {{101, 0}, {100, 2}, {6, e.values[slot::coarseTune]}});
    }
    return total;
}

win::UINT drumControllers(const SettingEntry& e) {
    static constexpr struct {
        int slot;
        int parameter;
    } order[] = {{slot::drumPitch, 0x18},
                 {slot::drumPan, 0x1C},
                 {slot::drumLevel, 0x1A},
                 {slot::drumChorusSend, 0x1E},
                 {slot::drumReverbSend, 0x1D}};
    constexpr int drumChannel = 10;
    win::UINT total = 0;
    for (const auto& o : order) {
        if (!isSet(e, o.slot)) continue;
        total += parameterGroup(
            drumChannel, {{99, o.parameter}, {98, e.values[slot::note]}, {6, e.values[o.slot]}});
    }
    total += emitController(drumChannel, 101, 127);
    total += emitController(drumChannel, 100, 127);
    return total;
}

} // namespace

win::UINT emitSysex(int model, const int* payload, int n) {
    if (payload == nullptr || n < 1 || n > maxPayload || !isDataByte(model)) return 0;
    unsigned char message[maxPayload + 7];
    message[0] = 0xF0;
    message[1] = 0x41;
    message[2] = 0x10;
    message[3] = static_cast<unsigned char>(model);
    message[4] = 0x12;
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        if (!isDataByte(payload[i])) return 0;
        message[5 + i] = static_cast<unsigned char>(payload[i]);
        sum += payload[i];
    }
    message[5 + n] = static_cast<unsigned char>((128 - sum % 128) % 128);
    message[6 + n] = 0xF7;
    const int length = n + 7;

    switch (destination()) {
    case toDevice:
        return midiSendSX(editor.mainWindow, editor.midiOut,
                          reinterpret_cast<const signed char*>(message),
                          static_cast<win::UINT>(length));
    case toMidiFileTrack: {
        // delta, F0, the length of the rest up to F7, then the rest
        unsigned char event[maxPayload + 9];
        event[0] = deltaTicks;
        event[1] = 0xF0;
        event[2] = static_cast<unsigned char>(n + 6);
        for (int i = 1; i < length; ++i)
            event[2 + i] = message[i];
        return writeBytes(event, static_cast<std::size_t>(length + 2));
    }
    case toSysexFile:
        return writeBytes(message, static_cast<std::size_t>(length));
    default:
        return 0;
    }
}

win::UINT emitController(int channel, int controller, int value) {
    if (channel < 1 || channel > 16 || !isDataByte(controller) || !isDataByte(value)) return 0;
    const auto status = static_cast<unsigned char>(0xB0 + channel - 1);
    switch (destination()) {
    case toDevice:
        return midiSend(editor.mainWindow, editor.midiOut, status,
                        static_cast<unsigned char>(controller), static_cast<unsigned char>(value));
    case toMidiFileTrack: {
        const unsigned char event[] = {deltaTicks, status, static_cast<unsigned char>(controller),
                                       static_cast<unsigned char>(value)};
        return writeBytes(event, sizeof event);
    }
    default:
        return 0; // a raw System Exclusive file holds System Exclusive messages only
    }
}

win::UINT encodeEntries(const SettingEntry* list) {
    win::UINT total = 0;

    if (messageSelection() != controllersOnly) {
        if (kindIncluded(kindDrum)) {
            for (const SettingEntry* e = list; e != nullptr; e = e->next) {
                if (e->kind != kindDrum) continue;
                // Switches part 10 to drums, once for all drum notes.
                total += sysex(modelCard, {0x01, 0x00, 0x01, 0x01});
                break;
            }
        }
        for (const SettingEntry* e = list; e != nullptr; e = e->next) {
            if (!kindIncluded(e->kind)) continue;
            switch (e->kind) {
            case kindChannel:
                total += channelSysex(*e);
                break;
            case kindAssign:
                total += assignSysex(*e);
                break;
            case kindTuning:
                total += tuningSysex(*e);
                break;
            case kindReverb:
                total += reverbSysex(*e);
                break;
            case kindChorus:
                total += chorusSysex(*e);
                break;
            default:
                break;
            }
        }
    }

    if (messageSelection() != sysexOnly) {
        if (kindIncluded(kindChannel)) {
            for (const SettingEntry* e = list; e != nullptr; e = e->next) {
                if (e->kind == kindChannel && isSet(*e, slot::resetControllers)) {
                    total += emitController(e->values[slot::channel], 121, 0);
                }
            }
        }
        for (const SettingEntry* e = list; e != nullptr; e = e->next) {
            if (!kindIncluded(e->kind)) continue;
            if (e->kind == kindChannel) total += channelControllers(*e);
            if (e->kind == kindDrum) total += drumControllers(*e);
        }
    }
    return total;
}

} // namespace orvialst
