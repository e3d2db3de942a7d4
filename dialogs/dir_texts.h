// The message texts of the file and directory dialogs, all shown with the caption "Fehler".
#pragma once

namespace kxdialog {

inline constexpr const char* dirErrorCaption = "Fehler";
inline constexpr const char* dirMissingText = "Verzeichnis existiert nicht !!!";
inline constexpr const char* dirBarredText = "Zugriff auf Verzeichnis nicht möglich !!!";
inline constexpr const char* fileMissingText = "Datei existiert nicht !!!";
inline constexpr const char* fileBarredText = "Zugriff auf Datei nicht möglich !!!";
inline constexpr const char* driveBarredText = "Zugriff auf Laufwerk nicht möglich !!!";

} // namespace kxdialog
