// The one table of the messages an entry's settings travel in, which the encoder, the decoder,
// the messages' text and the import all read.
//
// Each row is one slot of one entry kind (for kindAssign one half of the packed slots) and the
// message that carries it:
//   kind, slot, field  the entry kind (kindChannel ..), the slot index (slot::..) and the part
//                      of the slot the message sets (SlotField::whole unless packed);
//   carrier            which message: a data set of the card's map (model 56H) or of the GS map
//                      (model 42H), an RPN or a drum instrument NRPN with its data entry, or a
//                      plain control change;
//   model              the data set's model byte, 0 for the channel messages;
//   address            a data set's three address bytes (AAH BBH CCH as 0xAABBCC); where
//                      perPart is set, the middle byte is the part address (partAddress) and
//                      0 here; for an RPN its number (MSB << 7 | LSB), for a drum NRPN its MSB
//                      (the LSB is the drum note), for a control change the controller number;
//   low, high          what an entry stores in the slot (a stored value is the shown value plus
//                      offset);
//   offset             the stored value less the value the dialogs and the text show;
//   name               the German name the messages' text gives the value.
// Within a kind, the rows of one carrier are in the order the encoder sends them. The drum
// NRPNs go on drumChannel; the RPN rows and the control change on the entry's own channel.
#pragma once

#include "setting_entry.h"

namespace orvialst {

enum class SlotField {
    whole,        // the slot as a whole
    rxChannel,    // kindAssign: the high byte, 1..16 or 17 for none
    voiceReserve, // kindAssign: the low byte, the voices of the part
};

enum class Carrier {
    cardSysex,  // a data set of the card's map, one data byte
    gsSysex,    // a data set of the GS map (master tune: four nibbles; voice reserve: 16 parts)
    rpn,        // RPN selection, data entry MSB (and LSB for the fine tuning)
    drumNrpn,   // NRPN selection (MSB address, LSB the drum note), data entry MSB
    controller, // a control change; the value sent is always 0
};

struct MessageRow {
    int kind;
    int slot;
    SlotField field;
    Carrier carrier;
    int model;
    int address;
    bool perPart;
    int low;
    int high;
    int offset;
    const char* name;
};

inline constexpr int modelGs = 0x42;   // the published GS address map
inline constexpr int modelCard = 0x56; // the card's own address map

inline constexpr int drumChannel = 10; // the part that plays the drum set
// The card's switch of part 10 to the drum set, data 01H; sent once before the drum entries.
inline constexpr int drumPartAddress = 0x010001;
inline constexpr int voiceTotal = 26; // the voices the card has for all parts together

inline constexpr MessageRow messageTable[] = {
    // kindChannel: the card's part parameters, then the RPNs, then the controller reset
    {kindChannel, slot::cafTvfCutoff, SlotField::whole, Carrier::cardSysex, modelCard, 0x010004,
     true, 0, 127, 64, "Channel Aftertouch TVF Cut"},
    {kindChannel, slot::modLfoRate, SlotField::whole, Carrier::cardSysex, modelCard, 0x010002, true,
     0, 127, 64, "Modulation LFO Rate"},
    {kindChannel, slot::cafLfoRate, SlotField::whole, Carrier::cardSysex, modelCard, 0x010006, true,
     0, 127, 64, "Channel Aftertouch LFO Rate"},
    {kindChannel, slot::cafAmplitude, SlotField::whole, Carrier::cardSysex, modelCard, 0x010005,
     true, 0, 127, 64, "Channel Aftertouch Amplitude"},
    {kindChannel, slot::modLfoPitch, SlotField::whole, Carrier::cardSysex, modelCard, 0x010003,
     true, 0, 127, 0, "Modulation LFO Pitch"},
    {kindChannel, slot::cafLfoPitch, SlotField::whole, Carrier::cardSysex, modelCard, 0x010007,
     true, 0, 127, 0, "Channel Aftertouch LFO Pitch"},
    {kindChannel, slot::pitchBendRange, SlotField::whole, Carrier::rpn, 0, 0x0000, false, 0, 24, 0,
     "Pitch"},
    {kindChannel, slot::fineTune, SlotField::whole, Carrier::rpn, 0, 0x0001, false, 24, 2024, 1024,
     "fein"},
    {kindChannel, slot::coarseTune, SlotField::whole, Carrier::rpn, 0, 0x0002, false, 40, 88, 64,
     "chrom."},
    {kindChannel, slot::resetControllers, SlotField::whole, Carrier::controller, 0, 121, false, 0,
     0, 0, "Controller zurücksetzen"},
    // kindDrum: the drum instrument NRPNs
    {kindDrum, slot::drumPitch, SlotField::whole, Carrier::drumNrpn, 0, 0x18, false, 0, 127, 64,
     "Pitch"},
    {kindDrum, slot::drumPan, SlotField::whole, Carrier::drumNrpn, 0, 0x1C, false, 0, 127, 64,
     "Balance"},
    {kindDrum, slot::drumLevel, SlotField::whole, Carrier::drumNrpn, 0, 0x1A, false, 0, 127, 0,
     "TVA"},
    {kindDrum, slot::drumChorusSend, SlotField::whole, Carrier::drumNrpn, 0, 0x1E, false, 0, 127, 0,
     "Chorus"},
    {kindDrum, slot::drumReverbSend, SlotField::whole, Carrier::drumNrpn, 0, 0x1D, false, 0, 127, 0,
     "Hall"},
    // kindAssign: every slot is a part (slot i is part address i); the entry stores the receive
    // channel 1..16 (17 for none), the message carries it less one
    {kindAssign, 0, SlotField::rxChannel, Carrier::cardSysex, modelCard, 0x010000, true, 1, 17, 0,
     "Empfangskanal"},
    {kindAssign, 0, SlotField::voiceReserve, Carrier::gsSysex, modelGs, 0x400110, false, 0,
     voiceTotal, 0, "Stimmen"},
    // kindTuning
    {kindTuning, slot::keyShift, SlotField::whole, Carrier::gsSysex, modelGs, 0x400005, false, 40,
     88, 64, "chromatisch"},
    {kindTuning, slot::masterTune, SlotField::whole, Carrier::gsSysex, modelGs, 0x400000, false, 24,
     2024, 1024, "fein"},
    // kindReverb: the type first, which every reverb entry holds
    {kindReverb, slot::reverbType, SlotField::whole, Carrier::cardSysex, modelCard, 0x000000, false,
     0, 7, 0, "Typ"},
    {kindReverb, slot::reverbLevel, SlotField::whole, Carrier::cardSysex, modelCard, 0x000001,
     false, 0, 127, 0, "Lautstärke"},
    {kindReverb, slot::reverbTime, SlotField::whole, Carrier::cardSysex, modelCard, 0x000002, false,
     0, 127, 0, "Zeit"},
    {kindReverb, slot::reverbDelayTime, SlotField::whole, Carrier::cardSysex, modelCard, 0x000003,
     false, 0, 127, 0, "Echo-Zeit"},
    {kindReverb, slot::reverbFeedback, SlotField::whole, Carrier::cardSysex, modelCard, 0x000004,
     false, 0, 127, 0, "Rückkopplung"},
    // kindChorus
    {kindChorus, slot::chorusLevel, SlotField::whole, Carrier::cardSysex, modelCard, 0x000005,
     false, 0, 127, 0, "Lautstärke"},
    {kindChorus, slot::chorusFeedback, SlotField::whole, Carrier::cardSysex, modelCard, 0x000006,
     false, 0, 127, 0, "Rückkopplung"},
    {kindChorus, slot::chorusDelay, SlotField::whole, Carrier::cardSysex, modelCard, 0x000007,
     false, 0, 127, 0, "Echo"},
    {kindChorus, slot::chorusRate, SlotField::whole, Carrier::cardSysex, modelCard, 0x000008, false,
     0, 127, 0, "Rate"},
    {kindChorus, slot::chorusDepth, SlotField::whole, Carrier::cardSysex, modelCard, 0x000009,
     false, 0, 127, 0, "Grad"},
};

// The row of a kind's slot (for kindAssign any slot, by field), or nullptr.
constexpr const MessageRow* messageRow(int kind, int slotIndex,
                                       SlotField field = SlotField::whole) {
    for (const MessageRow& row : messageTable) {
        if (row.kind != kind || row.field != field) continue;
        if (kind == kindAssign || row.slot == slotIndex) return &row;
    }
    return nullptr;
}

// The three address bytes of a data set row, the part put in where the row has one.
constexpr int rowAddress(const MessageRow& row, int part) {
    return row.perPart ? (row.address & 0xFF00FF) | ((part & 0xFF) << 8) : row.address;
}

} // namespace orvialst
