// What a MIDI message sets in the editor's terms: which entry kind, key and slot, with the
// value as an entry stores it, or what else the message is. Import and the decoded text both
// read messages through this one mapping, the inverse of the encoder.
#pragma once

#include "message_table.h"
#include "midi_stream_decoder.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvgs {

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

// What a message (or a part of a data set) is when it maps to no entry. Kept as numbers and
// named only when shown, so that reading a large file builds no texts it does not show.
enum class ForeignSort {
    gsAddress,     // a GS address (`code`); named where the GS tables name it
    cardAddress,   // an address of the card's map the editor does not use
    manufacturer,  // System Exclusive of another manufacturer (`code`)
    rolandModel,   // a Roland message for another model (`code`)
    rolandCommand, // a Roland message with another command (`code`), such as a data request
    noteOff,
    noteOn,
    polyPressure,
    controller, // control change `code`
    program,
    channelPressure,
    pitchBend,
    system,            // a system message, status `code`
    fineLsbAlone,      // fine tuning LSB with no MSB since its selection
    drumNrpnElsewhere, // a drum instrument NRPN on another channel than 10
    dataUnselected,    // data entry with no parameter selected (`code`: 6 or 38)
    dataOther,         // data entry for another RPN or NRPN (`code`: 6 or 38)
};

struct ForeignPart {
    ForeignSort sort;
    int code = 0;
    std::size_t dataIndex = 0; // data sets: the first data byte of the part in the message
    std::size_t dataCount = 0;
    // The message table's row of a value no entry holds (kindModule), or of a drum NRPN on
    // another channel than 10; nullptr where the table has none.
    const MessageRow* row = nullptr;
};

// One name for every message of the same kind, for counting; and what this one holds.
std::string foreignKind(const ForeignPart& part, const MidiMessage& message);
std::string foreignDetail(const ForeignPart& part, const MidiMessage& message);

// Why a message is rejected, kept as numbers and said only where it is shown: the sound module
// reads messages on its audio thread, where making a text would allocate.
enum class RejectionSort {
    none,
    stream,       // the stream's own problem (`problem`): cut off, stray, too long
    badByte,      // a byte of 80H or more (`found`)
    badChecksum,  // checksum `found` where `expected` is right
    tooShort,     // a Roland message too short for a data set
    unterminated, // System Exclusive without F7
};

struct Rejection {
    RejectionSort sort = RejectionSort::none;
    MessageProblem problem = MessageProblem::none;
    std::size_t position = 0; // input offset of the fault
    int found = 0;
    int expected = 0;
    std::size_t length = 0; // too long: the message's bytes, and how many of them were kept
    std::size_t kept = 0;
};

// Why, in German, as the import's problems and the decoded text say it.
std::string rejectionText(const Rejection& rejection);

struct MessageMeaning {
    MeaningSort sort = MeaningSort::foreign;
    std::vector<SlotSetting> settings;
    std::vector<ForeignPart> foreign; // also the parts of a data set that map to nothing
    Rejection rejection;              // rejected: why
};

MessageMeaning meaningOf(const MidiMessage& message);
// The same into a meaning that is used again, keeping what it has allocated.
void readMeaning(const MidiMessage& message, MessageMeaning& meaning);

} // namespace orvgs
