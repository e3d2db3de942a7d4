// What a MIDI message sets in the editor's terms: which entry kind, key and slot, with the
// value as an entry stores it, or what else the message is. Import and the decoded text both
// read messages through this one mapping, the inverse of the encoder.
#pragma once

#include "midi_stream_decoder.h"

#include <string>
#include <vector>

enum class SlotField {
    whole,        // the slot as a whole
    rxChannel,    // kindAssign: the high byte, 1..16 or 17 for none
    voiceReserve, // kindAssign: the low byte, the voices of the part
};

struct SlotSetting {
    int kind = -1;
    int key = -1; // channel 1..16 or drum note; -1 for kinds without a key
    int slot = -1;
    SlotField field = SlotField::whole;
    int value = -1;    // as the entry stores it
    bool valid = true; // a dialog could have stored it
};

enum class MeaningSort {
    settings,  // sets the slots in `settings`
    fineMsb,   // the MSB of a channel's fine tuning, waiting for its LSB (`settings` holds the
               // value with LSB 0)
    drumPart,  // part 10 plays the drum set: belongs to the drum entries, holds no value of theirs
    selection, // selects or ends a parameter number for the data entry that follows
    foreign,   // maps to no entry
    rejected,  // broken: wrong checksum, a byte of 80H or more, cut off; never taken
};

struct ForeignPart {
    std::string kind;   // the kind of message, the same for every message of that kind
    std::string detail; // address and value, or empty
};

struct MessageMeaning {
    MeaningSort sort = MeaningSort::foreign;
    std::vector<SlotSetting> settings;
    std::vector<ForeignPart> foreign; // also the parts of a data set that map to nothing
    std::string text;                 // rejected and selection: what it is, in German
};

MessageMeaning meaningOf(const MidiMessage& message);

// Channel 1..16 of a part address 0..15 (part 0 is channel 10).
int channelOfPart(int part);
