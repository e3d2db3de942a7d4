// One group of sound-card settings, the record the entry list is made of.
#pragma once

#include <cstdint>

namespace orvgs {

// Entry kinds. Each value is also the string id of the row label, the dialog template id and
// the command id of the button that creates such an entry.
inline constexpr int kindChannel = 100;
inline constexpr int kindDrum = 101;
inline constexpr int kindAssign = 102;
inline constexpr int kindTuning = 103;
inline constexpr int kindReverb = 104;
inline constexpr int kindChorus = 105;
inline constexpr int kindBlank = -1; // a working entry that has no kind yet

inline constexpr int slotCount = 16;
inline constexpr std::int16_t notSet = -1;

// Entries of the list are allocated with new; the list frees them with delete.
struct SettingEntry {
    std::int16_t kind = kindBlank;
    std::int16_t values[slotCount] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1};
    SettingEntry* next = nullptr;
};

// Slot indices, by kind. Signed settings are stored with an offset (+64, or +1024 for the fine
// tunings), so a stored value is never negative unless it is notSet.
namespace slot {

// The key of channel and drum entries: slot::channel, slot::note.
inline constexpr int key = 15;
// kindAssign: the word of part address 0, whose voice reserve says whether the entry reserves
// voices for every part or for none.
inline constexpr int firstPart = 0;

// kindChannel
inline constexpr int coarseTune = 0;
inline constexpr int cafTvfCutoff = 1;
inline constexpr int modLfoRate = 2;
inline constexpr int cafLfoRate = 3;
inline constexpr int cafAmplitude = 4;
inline constexpr int fineTune = 6;
inline constexpr int modLfoPitch = 9;
inline constexpr int cafLfoPitch = 10;
inline constexpr int pitchBendRange = 11;
inline constexpr int resetControllers = 13; // 0 = on
inline constexpr int activatable = 14;      // 0 = on
inline constexpr int channel = key;         // 1..16

// kindDrum
inline constexpr int drumPitch = 1;
inline constexpr int drumPan = 2;
inline constexpr int drumLevel = 9;
inline constexpr int drumChorusSend = 10;
inline constexpr int drumReverbSend = 11;
inline constexpr int note = key; // 27..88

// kindTuning
inline constexpr int keyShift = 0;
inline constexpr int masterTune = 6;

// kindReverb
inline constexpr int reverbLevel = 9;
inline constexpr int reverbTime = 10;
inline constexpr int reverbDelayTime = 11;
inline constexpr int reverbFeedback = 12;
inline constexpr int reverbType = key; // 0..7, always set

// kindChorus
inline constexpr int chorusLevel = 9;
inline constexpr int chorusFeedback = 10;
inline constexpr int chorusDelay = 11;
inline constexpr int chorusRate = 12;
inline constexpr int chorusDepth = 13;

} // namespace slot

// kindAssign packs two bytes into each slot; slot i belongs to part address i.
inline constexpr int rxNoAssignment = 0; // no receive channel is set for the part
inline constexpr int rxNone = 17;        // the part receives on no channel
inline constexpr int noReservation = 0xFF;

constexpr int rxChannel(std::int16_t word) {
    return (static_cast<std::uint16_t>(word) >> 8) & 0xFF;
}
constexpr int voiceReserve(std::int16_t word) {
    return static_cast<std::uint16_t>(word) & 0xFF;
}
constexpr std::int16_t assignWord(int rx, int reserve) {
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(((rx & 0xFF) << 8) | (reserve & 0xFF)));
}

// Duplicates: same kind and, for channel and drum entries, the same key.
bool equalEntries(const SettingEntry& a, const SettingEntry& b);
// Copies the kind, the sixteen slots and the link.
void copyEntry(SettingEntry* target, const SettingEntry* source);
// True for a blank entry and for one that holds no setting; never for a reverb entry, whose type
// alone is a setting.
bool isEmptyEntry(const SettingEntry* entry);

} // namespace orvgs
