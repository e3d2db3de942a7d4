// Each message's text in the editor's terms: the entry kind and key, the value as the dialog
// shows it, names from the string table; and what it is when it maps to no entry.
#include "decoded_messages.h"
#include "gs_data_set.h"
#include "message_meaning.h"
#include "message_text.h"

#include <gtest/gtest.h>

using namespace orvgs;

namespace {

using B = std::vector<std::uint8_t>;

// To device 16, as the editor sends.
B dataSet(int model, std::initializer_list<int> payload) {
    return orvtest::dataSet(0x10, model, payload);
}

// The text of the last message the bytes hold.
std::string lastText(const B& bytes) {
    std::string text;
    MidiStreamDecoder decoder(
        [&text](const MidiMessage& m) { text = messageText(m, meaningOf(m)); });
    std::vector<FileProblem> problems;
    decodeMidiBytes(bytes.data(), bytes.size(), decoder, problems);
    return text;
}

TEST(MessageText, every_setting_reads_as_its_dialog_shows_it) {
    const std::vector<std::pair<B, std::string>> table = {
        {dataSet(0x56, {0x01, 0x0A, 0x05, 0x46}), "Kanal 11: Channel Aftertouch Amplitude 6"},
        {dataSet(0x56, {0x01, 0x00, 0x04, 0x00}), "Kanal 10: Channel Aftertouch TVF Cut -64"},
        {dataSet(0x56, {0x01, 0x09, 0x06, 0x7F}), "Kanal 9: Channel Aftertouch LFO Rate 63"},
        {dataSet(0x56, {0x01, 0x0F, 0x07, 0x7F}), "Kanal 16: Channel Aftertouch LFO Pitch 127"},
        {dataSet(0x56, {0x01, 0x01, 0x02, 0x40}), "Kanal 1: Modulation LFO Rate 0"},
        {dataSet(0x56, {0x01, 0x01, 0x03, 0x0A}), "Kanal 1: Modulation LFO Pitch 10"},
        {{0xB0, 101, 0, 100, 2, 6, 40}, "Kanal 1: chrom. -24"},
        {{0xB4, 101, 0, 100, 1, 6, 126, 38, 64}, "Kanal 5: fein 1000"},
        {{0xB4, 101, 0, 100, 1, 6, 126}, "Kanal 5: fein, Daten-MSB 126"},
        {{0xB0, 101, 0, 100, 0, 6, 24}, "Kanal 1: Pitch 24 Halbtöne"},
        {{0xBF, 121, 0}, "Kanal 16: Controller zurücksetzen"},
        {{0xB9, 99, 0x1C, 98, 84, 6, 127}, "Drum 84 ----------------: Balance 63"},
        {{0xB9, 99, 0x18, 98, 27, 6, 0}, "Drum 27 Q: Pitch -64"},
        {{0xB9, 99, 0x1E, 98, 88, 6, 40}, "Drum 88 Applaus: Chorus 40"},
        {{0xB9, 99, 0x1D, 98, 50, 6, 80}, "Drum 50 Hohe Tom: Hall 80"},
        {dataSet(0x56, {0x01, 0x00, 0x01, 0x01}), "Drum: Part 10 spielt Schlagzeug"},
        {dataSet(0x56, {0x01, 0x03, 0x00, 0x10}), "Kanäle: Part 3 empfängt auf keinem Kanal (0)"},
        {dataSet(0x56, {0x01, 0x0A, 0x00, 0x0F}), "Kanäle: Part 11 empfängt auf Kanal 16"},
        {dataSet(0x42, {0x40, 0x01, 0x10, 2, 6, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0}),
         "Kanäle: Stimmen-Reservierung 10 > 2, 1 > 6, 2 > 2, 3 > 2, 4 > 2, 5 > 2, 6 > 2, 7 > 2, "
         "8 > 2, 9 > 2, 11 > 0, 12 > 0, 13 > 0, 14 > 0, 15 > 0, 16 > 0 (24 Stimmen)"},
        {dataSet(0x42, {0x40, 0x00, 0x05, 88}), "Stimmen: chromatisch 24"},
        {dataSet(0x42, {0x40, 0x00, 0x00, 0x00, 0x00, 0x01, 0x08}), "Stimmen: fein -1000"},
        {dataSet(0x56, {0x00, 0x00, 0x00, 0x07}), "Hall: Echo (Bal.)"},
        {dataSet(0x56, {0x00, 0x00, 0x00, 0x00}), "Hall: Raum 1"},
        {dataSet(0x56, {0x00, 0x00, 0x03, 30}), "Hall: Echo-Zeit 30"},
        {dataSet(0x56, {0x00, 0x00, 0x04, 20}), "Hall: Rückkopplung 20"},
        {dataSet(0x56, {0x00, 0x00, 0x07, 80}), "Chorus: Echo 80"},
        {dataSet(0x56, {0x00, 0x00, 0x09, 19}), "Chorus: Grad 19"},
    };
    for (const auto& [bytes, text] : table) {
        SCOPED_TRACE(text);
        EXPECT_EQ(lastText(bytes), text);
    }
}

TEST(MessageText, what_maps_to_no_entry_is_named_with_what_it_holds) {
    const std::vector<std::pair<B, std::string>> table = {
        {dataSet(0x42, {0x40, 0x10, 0x19, 100}),
         "GS Part-Lautstärke (Part 10), Adresse 40 10 19, Daten 64 (ohne Eintrag)"},
        {dataSet(0x42, {0x40, 0x00, 0x05, 64, 64}),
         "Stimmen: chromatisch 0; GS Gesamtpanorama, Adresse 40 00 06, Daten 40 (ohne Eintrag)"},
        {dataSet(0x42, {0x48, 0x00, 0x00, 1, 2, 3}),
         "GS, unbekannte Adresse 48 00 00, Daten 01 02 03 (ohne Eintrag)"},
        {{0xF0, 0x41, 0x10, 0x42, 0x11, 0x40, 0x00, 0x7F, 0x00, 0x00, 0x01, 0x40, 0xF7},
         "Roland-Meldung, Befehl 11H (Datenanforderung) (ohne Eintrag)"},
        {{0xC3, 0x04}, "Kanal 4: Programmwechsel, Programm 5 (ohne Eintrag)"},
        {{0xE0, 0x00, 0x40}, "Kanal 1: Pitch-Bend, Wert 0 (ohne Eintrag)"},
        {{0xB0, 99, 1, 98, 8, 6, 70},
         "Kanal 1: Daten-MSB für NRPN 1/8 (Vibrato-Rate) (ohne Eintrag)"},
        {{0xB2, 99, 0x1A, 98, 36, 6, 100},
         "Kanal 3: Schlagzeug-NRPN außerhalb von Kanal 10 (ohne Eintrag)"},
        {{0xFA}, "Start (ohne Eintrag)"},
    };
    for (const auto& [bytes, text] : table) {
        SCOPED_TRACE(text);
        EXPECT_EQ(lastText(bytes), text);
    }
}

} // namespace
