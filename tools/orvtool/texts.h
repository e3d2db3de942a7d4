// The texts orvtool itself adds to the editor's messages: which file, why, and what was done.
#pragma once

#include <cstddef>

namespace orvtool {

// The most bytes one input may hold, as inputTooLong names it.
constexpr std::size_t inputLimit = std::size_t(64) << 20;
inline constexpr const char* textInputTooLong =
    "Die Eingabe ist länger als 64 MiB (67108864 Bytes); mehr liest orvtool nicht, es wurde "
    "nichts verarbeitet.";

inline constexpr const char* textStandardInput = "Standardeingabe (-)";
inline constexpr const char* textStandardOutput = "Standardausgabe (-)";
inline constexpr const char* textCannotOpen = "Die Datei kann nicht geöffnet werden";
inline constexpr const char* textCannotRead = "Die Datei kann nicht gelesen werden";
inline constexpr const char* textCannotWrite = "Die Datei kann nicht geschrieben werden";
inline constexpr const char* textUnknownReason = "unbekannter Fehler";
inline constexpr const char* textNoSettingsFile =
    "keine Set-Up Datei (sie beginnt nicht mit \"KX\")";
inline constexpr const char* textIsFolder = "ein Verzeichnis";
inline constexpr const char* textSendTakes =
    "send nimmt eine Set-Up Datei (.orv) oder eine SysEx-Datei (.syx); dies ist keine davon.";
inline constexpr const char* textSendMidiFile =
    "eine MIDI-Datei (.mid); send nimmt eine Set-Up Datei (.orv) oder eine SysEx-Datei "
    "(.syx). orvtool decode zeigt, was sie enthält, orvtool import macht eine Set-Up Datei daraus.";
inline constexpr const char* textDashNeedsFormat =
    "Für die Standardausgabe (-) nennt --format das Format: mid oder syx.";

inline constexpr const char* textNameTooLong = "Der Dateiname ist länger, als das System "
                                               "Namen erlaubt: ";
inline constexpr const char* textNothingTaken =
    "Die Datei wurde nicht übernommen; --partial übernimmt die Einträge, die sich lesen lassen.";
inline constexpr const char* textOutputKept =
    "Die Ausgabedatei existiert bereits und bleibt unverändert; --force überschreibt sie.";

// How many messages a send could not give the device.
inline constexpr const char* textUnsentOne = "Eine Meldung konnte nicht gesendet werden.";
inline constexpr const char* textUnsentMany = "%d Meldungen konnten nicht gesendet werden.";
inline constexpr const char* textUnsentOneOf = "Eine von %lu Meldungen konnte nicht gesendet "
                                               "werden.";
inline constexpr const char* textUnsentManyOf = "%d von %lu Meldungen konnten nicht gesendet "
                                                "werden.";

// What fetch says of a map the device lacks, and of answered values it could not take.
inline constexpr const char* textFetchMapSilent =
    "Das Gerät antwortet nicht auf Adressen des Modells %02XH; die übrigen werden nicht gefragt.";
inline constexpr const char* textFetchNotTakenOne =
    "%s ist geschrieben; 1 beantworteter Wert wurde nicht übernommen und fehlt darin.";
inline constexpr const char* textFetchNotTakenMany =
    "%s ist geschrieben; %d beantwortete Werte wurden nicht übernommen und fehlen darin.";

// Said instead of the questions nobody answers.
inline constexpr const char* textOverwritten = "bestand schon und wurde überschrieben (--force).";
inline constexpr const char* textDuplicatesReplaced =
    "enthält doppelte Einträge; die späteren ersetzen die früheren (--replace-duplicates).";

// render: what it refuses, and where a WAV file ends.
inline constexpr const char* textPlayNotMidi =
    "keine MIDI-Datei (sie beginnt nicht mit \"MThd\"); --play nimmt eine MIDI-Datei (.mid).";
inline constexpr const char* textNoDivision =
    "die MIDI-Datei nennt keine gültige Zeitteilung (0 Ticks je Viertel, oder SMPTE ohne Bilder "
    "oder Ticks): ihre Ereignisse haben keine Zeit, sie wird nicht gespielt.";
inline constexpr const char* textPatternFile =
    "eine MIDI-Datei im Format 2 (unabhängige Muster) hat keinen gemeinsamen Ablauf; render "
    "spielt MIDI-Dateien im Format 0 und 1.";
inline constexpr const char* textSecondsTooMany =
    "--seconds: höchstens 21600 Sekunden (6 Stunden), mehr schreibt render nicht in eine "
    "WAV-Datei.";
inline constexpr const char* textRenderCut =
    "der Klang dauert länger als 6 Stunden; die WAV-Datei enthält nur die ersten 6 Stunden.";

} // namespace orvtool
