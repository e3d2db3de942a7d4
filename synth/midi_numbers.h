// The MIDI and Roland numbers the module acts on, by name.
#pragma once

namespace orvsynth::midi {

inline constexpr int bankSelect = 0;
inline constexpr int modulation = 1;
inline constexpr int dataEntry = 6;
inline constexpr int volume = 7;
inline constexpr int pan = 10;
inline constexpr int sustain = 64;
inline constexpr int reverbSend = 91;
inline constexpr int chorusSend = 93;
inline constexpr int allSoundOff = 120;
inline constexpr int resetAll = 121;
inline constexpr int allNotesOff = 123;

inline constexpr int roland = 0x41;
inline constexpr int deviceId = 0x10;
inline constexpr int dataRequest = 0x11; // RQ1
inline constexpr int dataSet = 0x12;     // DT1
inline constexpr int gsResetAddress = 0x40007F;
inline constexpr int drumSwitch = 0x01; // the card's part parameter 01 p 01: the part plays drums
inline constexpr int cardPartBlock = 0x01;

} // namespace orvsynth::midi
