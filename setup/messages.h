// The texts of the setup editor's message boxes.
#pragma once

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
inline constexpr const char* textAddOrReplace =
    "Sollen die neuen Midi-Daten zu den alten hinzugefügt werden?\nFalls nicht, werden die alten "
    "Midi-Daten gelöscht.";
inline constexpr const char* captionError = "Fehler";
inline constexpr const char* captionSave = "Datei speichern";
inline constexpr const char* captionOpen = "Datei öffnen";
