// The texts of the boxes the replacing writer shows when it refuses a name.
#pragma once

namespace orvialst {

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

} // namespace orvialst
