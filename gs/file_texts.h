// The texts the settings file's reader and the writers give their callers to show: a name
// refused, a file that is not a settings file or ends early, a duplicate entry, a failure.
#pragma once

namespace orvgs {

inline constexpr const char* captionSave = "Datei speichern";
inline constexpr const char* textIsDirectory = "Dies ist ein Verzeichnis und keine Datei!";
inline constexpr const char* textNotAFile =
    "Dies ist keine gewöhnliche Datei und kann nicht überschrieben werden!";
inline constexpr const char* textAmbiguousName =
    "Mehrere Dateien tragen diesen Namen in verschiedener Groß- und Kleinschreibung. Bitte den "
    "Namen genau so schreiben, wie er im Verzeichnis steht!";
inline constexpr const char* textUnsafeLink =
    "Die Datei ist eine Verknüpfung eines anderen Benutzers in einem Verzeichnis, in das alle "
    "schreiben dürfen. Ihr wird nicht gefolgt!";
inline constexpr const char* textDuplicate = "Entsprechende Midi-Daten sind bereits vorhanden. "
                                             "Sollen die vorhandenen Daten ersetzt werden ?";
inline constexpr const char* captionDuplicate = "Doppelter Eintrag";
inline constexpr const char* textNotOurFile = "Dies ist keine Orvial Set-Up Datei!";
inline constexpr const char* textOpenFailed = "Beim Öffnen der Datei ist ein Fehler aufgetreten.";
inline constexpr const char* textSaveFailed =
    "Beim Speichern der Midi-Daten ist ein Fehler aufgetreten.";
inline constexpr const char* textFileExists =
    "Die Datei existiert !\n\nSoll sie überschrieben werden ?";
inline constexpr const char* textNoData = "Keine Midi-Daten vorhanden!";
inline constexpr const char* captionError = "Fehler";
inline constexpr const char* captionOpen = "Datei öffnen";
inline constexpr const char* textSkippedOne =
    "Ein Eintrag der Datei enthält ungültige Werte und wurde nicht übernommen.";
inline constexpr const char* textSkippedMany = // after the number
    " Einträge der Datei enthalten ungültige Werte und wurden nicht übernommen.";
// A file whose records end before its count: how many of how many could be read.
inline constexpr const char* textCutOnlyOne =
    "Die Datei ist unvollständig: Ihr einziger Eintrag konnte nicht gelesen werden.";
inline constexpr const char* textCutNone =
    "Die Datei ist unvollständig: Von ihren %d Einträgen konnte keiner gelesen werden.";
inline constexpr const char* textCutOne =
    "Die Datei ist unvollständig: Von ihren %d Einträgen konnte nur einer gelesen werden.";
inline constexpr const char* textCutSome =
    "Die Datei ist unvollständig: Von ihren %d Einträgen konnten nur %d gelesen werden.";

} // namespace orvgs
