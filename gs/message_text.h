// One German line per MIDI message in the editor's terms: the entry kind and key it belongs to,
// the value as the dialogs show it, and the bytes beside it; as text or as a JSON object.
#pragma once

#include "message_meaning.h"
#include "midi_stream_decoder.h"

#include <string>

namespace orvgs {

// "Kanal 11: Pitch 12 Halbtöne", "Drum 36 Bass-Drum: TVA 100", "Hall: Halle 2" ...; a value no
// dialog could store is marked as not taken.
std::string settingText(const SlotSetting& setting);

// What the message is or sets, without where it stands and its bytes.
std::string messageText(const MidiMessage& message, const MessageMeaning& meaning);

// The settings of the message that no dialog could store, in one text; empty when there are none.
std::string invalidSettingsText(const MidiMessage& message, const MessageMeaning& meaning);

// "Byte 12" for a byte stream, "Spur 1, Tick 3" for a MIDI file.
std::string messageWhere(const MidiMessage& message);

// The bytes in hexadecimal; a running status byte that was not in the input in parentheses.
std::string messageBytes(const MidiMessage& message);

// Where, text and bytes in one line (no line end).
std::string decodeLine(const MidiMessage& message, const MessageMeaning& meaning);
// The same appended to `out`, for writing many lines through one buffer.
void appendDecodeLine(std::string& out, const MidiMessage& message, const MessageMeaning& meaning);

// The same as one JSON object (no line end).
std::string decodeJson(const MidiMessage& message, const MessageMeaning& meaning);
void appendDecodeJson(std::string& out, const MidiMessage& message, const MessageMeaning& meaning);

} // namespace orvgs
