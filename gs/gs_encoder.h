// Turns setting entries into the GS System Exclusive and control change messages that set up
// the card, and hands each message on to the device or the open export file at once.
#pragma once

#include "message_table.h"
#include "setting_entry.h"

#include <win/types.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace orvgs {

// The messages of a selection
inline constexpr int bothMessages = 0;
inline constexpr int controllersOnly = 1;
inline constexpr int sysexOnly = -1;

// The destinations' modes
inline constexpr int toMidiFileTrack = 0;
inline constexpr int toDevice = 1;
inline constexpr int toSysexFile = -1;
inline constexpr int toBytes = 2;

inline constexpr std::uint8_t allKinds = 0x3F; // one bit per kind, kindChannel in bit 0

// The device a live destination hands its messages to, given by the caller (the editor and
// orvtool send through KXMIDI), so that the codec opens, knows and reaches no MIDI port.
class DeviceSink {
  public:
    virtual ~DeviceSink() = default;
    // One whole System Exclusive message; returns the bytes the device took (length when sent).
    virtual win::UINT sendSysex(const unsigned char* message, win::UINT length) = 0;
    // One short message; returns 0 when it was handed on, otherwise the device's error.
    virtual win::UINT sendShort(unsigned char status, unsigned char data1, unsigned char data2) = 0;
    // Whether there is a device at all; without one a short message reported 0 is not sent.
    virtual bool open() const = 0;
};

// Where the messages go: live to a device, into an open file as a MIDI file track's events or
// as bare System Exclusive messages, or appended to bytes as a MIDI cable carries them (each
// message whole, with its status). A mode outside the four takes nothing.
struct Destination {
    int mode = toDevice;
    DeviceSink* device = nullptr;               // live; null sends nothing
    std::FILE* file = nullptr;                  // for the two file modes; null writes nothing
    std::vector<std::uint8_t>* bytes = nullptr; // for toBytes; null collects nothing
    // Live: counts each message the device did not take (the sink has told why); may be null.
    int* unsent = nullptr;
};

inline Destination deviceDestination(DeviceSink* device, int* unsent = nullptr) {
    return {toDevice, device, nullptr, nullptr, unsent};
}
inline Destination fileDestination(int mode, std::FILE* file) {
    return {mode, nullptr, file, nullptr, nullptr};
}
inline Destination bytesDestination(std::vector<std::uint8_t>* bytes) {
    return {toBytes, nullptr, nullptr, bytes, nullptr};
}

// What of a list goes: the System Exclusive messages, the control changes or both, of the kinds
// whose bits are set.
struct Selection {
    int messages = bothMessages;
    std::uint8_t kinds = allKinds;

    bool includes(int kind) const {
        return kind >= kindChannel && kind <= kindChorus && ((kinds >> (kind - kindChannel)) & 1u);
    }
};

inline constexpr int maxPayload = 19; // the voice reserve message

// Frames a Roland data set message around payload[0..n) and hands it to the destination. The
// count is what the device took (live) or the number of bytes written (files). A message
// whose model or payload would carry a byte outside 0..127 is not emitted (count 0). Bytes: the
// number of bytes appended.
win::UINT emitSysex(const Destination& to, int model, const int* payload, int n);

// A control change on channel 1..16. Live: the device's result (0 sent); MIDI-file track: the 4
// bytes written; bytes: the 3 appended. Nothing is emitted (count 0) for a channel outside 1..16, a
// controller or value outside 0..127, or a raw System Exclusive file.
win::UINT emitController(const Destination& to, int channel, int controller, int value);

// Emits the selected messages of every selected entry of the list: all System Exclusive messages
// first, then all control changes. Returns the sum of the counts.
win::UINT encodeEntries(const SettingEntry* list, const Destination& to, const Selection& what);

} // namespace orvgs
