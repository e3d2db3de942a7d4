// The launcher's message texts and captions.
#pragma once

namespace kxdialog {

inline constexpr const char* linkErrorCaption = "Dateifehler";
inline constexpr const char* linkErrorText = "Zugriff auf den angegebenen Verweis nicht möglich.";
inline constexpr const char* runCaption = "Programm ausführen";
inline constexpr const char* notExecutableText =
    "Die Datei ist nicht ausführbar.\nSie ist weder eine Programmdatei noch mit einer "
    "Programmdatei verknüpft.";
inline constexpr const char* tooLongText =
    "Der Programmaufruf ist zu lang.\nProgramm und Dokument dürfen zusammen höchstens 191 "
    "Zeichen haben.";
inline constexpr const char* startErrorCaption = "Fehler bei Programmaufruf";

} // namespace kxdialog
