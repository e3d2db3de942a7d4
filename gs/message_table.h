// The one table of the messages an entry's settings travel in, which the encoder, the decoder,
// the messages' text and the import all read.
//
// Each row is one slot of one entry kind (for kindAssign one half of the packed slots) and the
// message that carries it:
//   kind, slot, field  the entry kind (kindChannel ..), the slot index (slot::..) and the part
//                      of the slot the message sets (SlotField::whole unless packed); kindModule
//                      for a value a GS module keeps that no entry holds (slot gsSlot::..,
//                      SlotField::nrpn for the part NRPN that sets the same value as the data
//                      set);
//   carrier            which message: a data set of the card's map (model 56H) or of the GS map
//                      (model 42H), an RPN or a drum instrument NRPN with its data entry, or a
//                      plain control change;
//   model              the data set's model byte, 0 for the channel messages;
//   address            a data set's three address bytes (AAH BBH CCH as 0xAABBCC); where
//                      perPart is set, the low four bits of the middle byte are the part
//                      address (partAddress, parts.h) and 0 here; for an RPN its number (MSB << 7 |
//                      LSB), for a drum NRPN its MSB (the LSB is the drum note), for a control
//                      change the controller number;
//   low, high          what an entry stores in the slot (a stored value is the shown value plus
//                      offset);
//   offset             the stored value less the value the dialogs and the text show;
//   name               the German name the messages' text gives the value.
// Within a kind, the rows of one carrier are in the order the encoder sends them. The drum
// NRPNs go on drumChannel (or any channel whose part plays a drum set, on a GS module); the RPN
// rows, the part NRPNs and the control change on the entry's own channel.
#pragma once

#include "setting_entry.h"

namespace orvgs {

enum class SlotField {
    whole,        // the slot as a whole
    rxChannel,    // kindAssign: the high byte, 1..16 or 17 for none
    voiceReserve, // kindAssign: the low byte, the voices of the part
    nrpn,         // kindModule: the part NRPN of a value its data set also carries
};

enum class Carrier {
    cardSysex,  // a data set of the card's map, one data byte
    gsSysex,    // a data set of the GS map (master tune: four nibbles; voice reserve: 16 parts)
    rpn,        // RPN selection, data entry MSB (and LSB for the fine tuning)
    drumNrpn,   // NRPN selection (MSB address, LSB the drum note), data entry MSB
    controller, // a control change; the value sent is always 0
    partNrpn,   // NRPN selection (MSB 01H, LSB the parameter), data entry MSB: the part's own
};

// The values of a GS module that no entry kind holds: the sound module keeps and answers them,
// the editor reads them as messages without an entry.
inline constexpr int kindModule = 0;

namespace gsSlot {
// system parameters, 40 00 xx and 40 01 xx
inline constexpr int masterVolume = 0;
inline constexpr int masterPan = 1;
inline constexpr int reverbMacro = 2;
inline constexpr int reverbCharacter = 3;
inline constexpr int reverbPreLpf = 4;
inline constexpr int reverbLevel = 5;
inline constexpr int reverbTime = 6;
inline constexpr int reverbFeedback = 7;
inline constexpr int reverbPreDelay = 8;
inline constexpr int chorusMacro = 9;
inline constexpr int chorusPreLpf = 10;
inline constexpr int chorusLevel = 11;
inline constexpr int chorusFeedback = 12;
inline constexpr int chorusDelay = 13;
inline constexpr int chorusRate = 14;
inline constexpr int chorusDepth = 15;
inline constexpr int chorusToReverb = 16;
// the part block, 40 1p xx
inline constexpr int toneBank = 20;
inline constexpr int toneProgram = 21;
inline constexpr int rxChannel = 22;
inline constexpr int polyMode = 23;
inline constexpr int rhythmPart = 24;
inline constexpr int keyShift = 25;
inline constexpr int level = 26;
inline constexpr int velocityDepth = 27;
inline constexpr int velocityOffset = 28;
inline constexpr int pan = 29;
inline constexpr int keyLow = 30;
inline constexpr int keyHigh = 31;
inline constexpr int chorusSend = 32;
inline constexpr int reverbSend = 33;
// the tone modify values, 40 1p 30..37, also sent as part NRPNs
inline constexpr int vibratoRate = 40;
inline constexpr int vibratoDepth = 41;
inline constexpr int tvfCutoff = 42;
inline constexpr int tvfResonance = 43;
inline constexpr int attackTime = 44;
inline constexpr int decayTime = 45;
inline constexpr int releaseTime = 46;
inline constexpr int vibratoDelay = 47;
} // namespace gsSlot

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
// The address of the card's drum switch of part 10 (part address 0), set to 01H once before the
// drum entries.
inline constexpr int drumSwitchAddress = 0x010001;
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
    // kindModule: the GS system parameters
    {kindModule, gsSlot::masterVolume, SlotField::whole, Carrier::gsSysex, modelGs, 0x400004, false,
     0, 127, 0, "Gesamtlautstärke"},
    {kindModule, gsSlot::masterPan, SlotField::whole, Carrier::gsSysex, modelGs, 0x400006, false, 1,
     127, 64, "Gesamtpanorama"},
    {kindModule, gsSlot::reverbMacro, SlotField::whole, Carrier::gsSysex, modelGs, 0x400130, false,
     0, 7, 0, "Hall-Makro"},
    {kindModule, gsSlot::reverbCharacter, SlotField::whole, Carrier::gsSysex, modelGs, 0x400131,
     false, 0, 7, 0, "Hall-Charakter"},
    {kindModule, gsSlot::reverbPreLpf, SlotField::whole, Carrier::gsSysex, modelGs, 0x400132, false,
     0, 7, 0, "Hall-Vorfilter"},
    {kindModule, gsSlot::reverbLevel, SlotField::whole, Carrier::gsSysex, modelGs, 0x400133, false,
     0, 127, 0, "Hall-Pegel"},
    {kindModule, gsSlot::reverbTime, SlotField::whole, Carrier::gsSysex, modelGs, 0x400134, false,
     0, 127, 0, "Hall-Zeit"},
    {kindModule, gsSlot::reverbFeedback, SlotField::whole, Carrier::gsSysex, modelGs, 0x400135,
     false, 0, 127, 0, "Hall-Rückkopplung"},
    {kindModule, gsSlot::reverbPreDelay, SlotField::whole, Carrier::gsSysex, modelGs, 0x400137,
     false, 0, 127, 0, "Hall-Vorverzögerung"},
    {kindModule, gsSlot::chorusMacro, SlotField::whole, Carrier::gsSysex, modelGs, 0x400138, false,
     0, 7, 0, "Chorus-Makro"},
    {kindModule, gsSlot::chorusPreLpf, SlotField::whole, Carrier::gsSysex, modelGs, 0x400139, false,
     0, 7, 0, "Chorus-Vorfilter"},
    {kindModule, gsSlot::chorusLevel, SlotField::whole, Carrier::gsSysex, modelGs, 0x40013A, false,
     0, 127, 0, "Chorus-Pegel"},
    {kindModule, gsSlot::chorusFeedback, SlotField::whole, Carrier::gsSysex, modelGs, 0x40013B,
     false, 0, 127, 0, "Chorus-Rückkopplung"},
    {kindModule, gsSlot::chorusDelay, SlotField::whole, Carrier::gsSysex, modelGs, 0x40013C, false,
     0, 127, 0, "Chorus-Verzögerung"},
    {kindModule, gsSlot::chorusRate, SlotField::whole, Carrier::gsSysex, modelGs, 0x40013D, false,
     0, 127, 0, "Chorus-Rate"},
    {kindModule, gsSlot::chorusDepth, SlotField::whole, Carrier::gsSysex, modelGs, 0x40013E, false,
     0, 127, 0, "Chorus-Tiefe"},
    {kindModule, gsSlot::chorusToReverb, SlotField::whole, Carrier::gsSysex, modelGs, 0x40013F,
     false, 0, 127, 0, "Chorus-Anteil zum Hall"},
    // kindModule: the GS part block
    {kindModule, gsSlot::toneBank, SlotField::whole, Carrier::gsSysex, modelGs, 0x401000, true, 0,
     127, 0, "Klangnummer"},
    {kindModule, gsSlot::toneProgram, SlotField::whole, Carrier::gsSysex, modelGs, 0x401001, true,
     0, 127, 0, "Klangnummer Programm"},
    {kindModule, gsSlot::rxChannel, SlotField::whole, Carrier::gsSysex, modelGs, 0x401002, true, 0,
     16, 0, "Empfangskanal"},
    {kindModule, gsSlot::polyMode, SlotField::whole, Carrier::gsSysex, modelGs, 0x401013, true, 0,
     1, 0, "Mono/Poly"},
    {kindModule, gsSlot::rhythmPart, SlotField::whole, Carrier::gsSysex, modelGs, 0x401015, true, 0,
     2, 0, "Rhythmus-Part"},
    {kindModule, gsSlot::keyShift, SlotField::whole, Carrier::gsSysex, modelGs, 0x401016, true, 40,
     88, 64, "Tonhöhe chromatisch"},
    {kindModule, gsSlot::level, SlotField::whole, Carrier::gsSysex, modelGs, 0x401019, true, 0, 127,
     0, "Part-Lautstärke"},
    {kindModule, gsSlot::velocityDepth, SlotField::whole, Carrier::gsSysex, modelGs, 0x40101A, true,
     0, 127, 0, "Anschlagstiefe"},
    {kindModule, gsSlot::velocityOffset, SlotField::whole, Carrier::gsSysex, modelGs, 0x40101B,
     true, 0, 127, 64, "Anschlagsversatz"},
    {kindModule, gsSlot::pan, SlotField::whole, Carrier::gsSysex, modelGs, 0x40101C, true, 0, 127,
     64, "Part-Panorama"},
    {kindModule, gsSlot::keyLow, SlotField::whole, Carrier::gsSysex, modelGs, 0x40101D, true, 0,
     127, 0, "Tastenbereich unten"},
    {kindModule, gsSlot::keyHigh, SlotField::whole, Carrier::gsSysex, modelGs, 0x40101E, true, 0,
     127, 0, "Tastenbereich oben"},
    {kindModule, gsSlot::chorusSend, SlotField::whole, Carrier::gsSysex, modelGs, 0x401021, true, 0,
     127, 0, "Chorus-Anteil"},
    {kindModule, gsSlot::reverbSend, SlotField::whole, Carrier::gsSysex, modelGs, 0x401022, true, 0,
     127, 0, "Hall-Anteil"},
    {kindModule, gsSlot::vibratoRate, SlotField::whole, Carrier::gsSysex, modelGs, 0x401030, true,
     0, 127, 64, "Vibrato-Rate"},
    {kindModule, gsSlot::vibratoDepth, SlotField::whole, Carrier::gsSysex, modelGs, 0x401031, true,
     0, 127, 64, "Vibrato-Tiefe"},
    {kindModule, gsSlot::tvfCutoff, SlotField::whole, Carrier::gsSysex, modelGs, 0x401032, true, 0,
     127, 64, "TVF-Eckfrequenz"},
    {kindModule, gsSlot::tvfResonance, SlotField::whole, Carrier::gsSysex, modelGs, 0x401033, true,
     0, 127, 64, "TVF-Resonanz"},
    {kindModule, gsSlot::attackTime, SlotField::whole, Carrier::gsSysex, modelGs, 0x401034, true, 0,
     127, 64, "Hüllkurve Anstieg"},
    {kindModule, gsSlot::decayTime, SlotField::whole, Carrier::gsSysex, modelGs, 0x401035, true, 0,
     127, 64, "Hüllkurve Abfall"},
    {kindModule, gsSlot::releaseTime, SlotField::whole, Carrier::gsSysex, modelGs, 0x401036, true,
     0, 127, 64, "Hüllkurve Ausklang"},
    {kindModule, gsSlot::vibratoDelay, SlotField::whole, Carrier::gsSysex, modelGs, 0x401037, true,
     0, 127, 64, "Vibrato-Verzögerung"},
    // kindModule: the same tone modify values as part NRPNs (MSB 01H << 7 | LSB)
    {kindModule, gsSlot::vibratoRate, SlotField::nrpn, Carrier::partNrpn, 0, 0x0088, false, 0, 127,
     64, "Vibrato-Rate"},
    {kindModule, gsSlot::vibratoDepth, SlotField::nrpn, Carrier::partNrpn, 0, 0x0089, false, 0, 127,
     64, "Vibrato-Tiefe"},
    {kindModule, gsSlot::vibratoDelay, SlotField::nrpn, Carrier::partNrpn, 0, 0x008A, false, 0, 127,
     64, "Vibrato-Verzögerung"},
    {kindModule, gsSlot::tvfCutoff, SlotField::nrpn, Carrier::partNrpn, 0, 0x00A0, false, 0, 127,
     64, "TVF-Eckfrequenz"},
    {kindModule, gsSlot::tvfResonance, SlotField::nrpn, Carrier::partNrpn, 0, 0x00A1, false, 0, 127,
     64, "TVF-Resonanz"},
    {kindModule, gsSlot::attackTime, SlotField::nrpn, Carrier::partNrpn, 0, 0x00E3, false, 0, 127,
     64, "Hüllkurve Anstieg"},
    {kindModule, gsSlot::decayTime, SlotField::nrpn, Carrier::partNrpn, 0, 0x00E4, false, 0, 127,
     64, "Hüllkurve Abfall"},
    {kindModule, gsSlot::releaseTime, SlotField::nrpn, Carrier::partNrpn, 0, 0x00E6, false, 0, 127,
     64, "Hüllkurve Ausklang"},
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
    return row.perPart ? (row.address & 0xFFF0FF) | ((part & 0x0F) << 8) : row.address;
}

} // namespace orvgs
