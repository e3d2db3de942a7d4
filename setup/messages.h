// The texts of the setup editor's message boxes and of its info box.
#pragma once

#include "file_texts.h"

namespace orvialst {

inline constexpr const char* textAddOrReplace =
    "Sollen die neuen Midi-Daten zu den alten hinzugefügt werden?\nFalls nicht, werden die alten "
    "Midi-Daten gelöscht.";
inline constexpr const char* captionSendOne = "Midi Senden";
inline constexpr const char* captionSendList = "Midi-Daten senden";
// Filled with the virtual port's whole name.
inline constexpr const char* textNobodyConnected =
    "Mit dem virtuellen Port \"%s\" des MIDI Mappers ist nichts verbunden; es wurde nichts "
    "gesendet.\n\nBitte einen Synthesizer mit dem Port verbinden und noch einmal senden.";
inline constexpr const char* captionDelete = "Daten löschen ?";
inline constexpr const char* textDeleteAll = "Sollen die eingegebenen Daten gelöscht werden ?";
inline constexpr const char* textDeleteSelected = "Sollen die markierten Daten gelöscht werden ?";
inline constexpr const char* captionQuit = "Beenden ?";
inline constexpr const char* textQuitUnsaved =
    "Die Änderungen der Midi-Daten sind noch nicht gespeichert.\n\nTrotzdem beenden ?";
inline constexpr const char* captionIgnoreWarning = "Warnung ignorieren";
inline constexpr const char* textQuitAnyway =
    "Soll Orvial Set-Up trotzdem beendet werden?\n\nV o r s i c h t:\nDies kann zu "
    "Systemfehlern führen !!!";

// The parameter dialogs' number check.
inline constexpr const char* textOnlyNumbers = "Es sind nur Zahlen als Eingabe zugelassen.";
inline constexpr const char* textVoiceTotal =
    "Insgesamt sind höchstens 26 Stimmen für alle 16 Kanäle möglich!";
// A number outside a field's range: the field's own text, else the one of its range.
inline constexpr const char* textChannelRange = "Es gibt nur Kanal 1 bis 16!";
inline constexpr const char* textPitchRange =
    "Der Wert für die Pitch-Amplitude muß zwischen 0 und 24 Halbtönen liegen!";
inline constexpr const char* textTuneRange =
    "Der Wert zum Stimmen muß zwischen -24 und 24 Halbtönen liegen!";
inline constexpr const char* textFineTuneRange =
    "Der Wert zum Feinabstimmen muß zwischen -1000 und 1000 liegen!";
inline constexpr const char* textDrumNoteRange = "Es gibt nur Schlagzeug-Ton 27 bis 88!";
inline constexpr const char* textAssignChannelRange =
    "Kanalnummer muß zwischen\n0 (= kein) und 16 liegen!";
inline constexpr const char* textVoicesRange =
    "Anzahl der Stimmen pro Kanal muß zwischen 0 und 26 liegen!";
inline constexpr const char* textRange0to127 = "Eingabe außerhalb des Wertebereichs (0 bis 127)!";
inline constexpr const char* textRange64to63 = "Eingabe außerhalb des Wertebereichs (-64 bis 63)!";

// The main window and the info box.
inline constexpr const char* programName =
    "Orvial Set-Up"; // the window caption, the info box title
inline constexpr const char* infoVersion = "Version 1.0";
inline constexpr const char* infoNotice = "(c) 1994 Kelvrix Software";
// The open and save dialogs' checks of the chosen name.
inline constexpr const char* textFileMissing = "Die Datei existiert nicht!";
inline constexpr const char* textFileNoAccess = "Auf die Datei kann nicht zugegriffen werden!";
inline constexpr const char* textFolderUnreachable =
    "Das Verzeichnis der Datei existiert nicht oder ist nicht zugänglich!";

// After the text of a settings file that ends early.
inline constexpr const char* textTakeCutFile =
    "Sollen die gelesenen Einträge trotzdem übernommen werden ?";

// Opening an exported file through the import.
inline constexpr const char* textNothingToImport =
    "Die Datei enthält keine Meldung, die sich in Midi-Daten übernehmen lässt.";
inline constexpr const char* textImportRefusedOne =
    "Eine Meldung der Datei enthält ungültige Werte und wurde nicht übernommen.";
inline constexpr const char* textImportRefusedMany = // after the number
    " Meldungen der Datei enthalten ungültige Werte und wurden nicht übernommen.";

// Fetching the settings from the device.
inline constexpr const char* captionFetch = "Vom Gerät holen";
inline constexpr const char* textFetchProgress = "Frage das Gerät ... (%d von %d)";
inline constexpr const char* textFetchNoAnswer =
    "Das Gerät hat auf keine Anfrage geantwortet. Die Midi-Daten bleiben, wie sie sind.";
inline constexpr const char* textFetchSomeAnswered =
    "Das Gerät hat %d von %d Anfragen beantwortet.";
inline constexpr const char* textFetchNothingToTake =
    "Die Antworten des Geräts enthalten nichts, was sich in Midi-Daten übernehmen lässt.";
inline constexpr const char* textFetchRefusedOne =
    "Ein Wert der Antworten ist ungültig und wurde nicht übernommen.";
inline constexpr const char* textFetchRefusedMany =
    "%d Werte der Antworten sind ungültig und wurden nicht übernommen.";

} // namespace orvialst
