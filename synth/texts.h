// The texts the sound module shows its user.
#pragma once

namespace orvsynth::texts {

// %s: the file; %s: the Debian package that holds it.
inline constexpr const char* soundFontMissing =
    "Die SoundFont-Datei \"%s\" fehlt. Bitte das Paket %s installieren "
    "(apt install %s) oder mit --soundfont eine andere .sf2- oder .sf3-Datei nennen.";
inline constexpr const char* soundFontUnreadable =
    "Die SoundFont-Datei \"%s\" kann nicht gelesen werden: sie ist keine gültige .sf2- oder "
    ".sf3-Datei. Bitte das Paket %s neu installieren oder eine andere SoundFont nennen.";
// A file the user named (setting or --soundfont). %s: the file; %s: why, one of the reasons below
// or the system's own text.
inline constexpr const char* chosenSoundFontUnreadable =
    "Die SoundFont-Datei \"%s\" kann nicht gelesen werden: %s. Bitte eine andere .sf2- oder "
    ".sf3-Datei nennen.";
inline constexpr const char* reasonMissing = "die Datei fehlt";
inline constexpr const char* reasonNoPermission = "keine Leseberechtigung";
inline constexpr const char* reasonDirectory = "das ist ein Verzeichnis";
inline constexpr const char* reasonNotSoundFont = "sie ist keine gültige .sf2- oder .sf3-Datei";
inline constexpr const char* reasonNotRegular =
    "sie ist keine gewöhnliche Datei (eine benannte Pipe, ein Gerät oder ein Socket)";
inline constexpr const char* reasonCut = "sie ist abgeschnitten, kürzer als ihr Kopf angibt";
inline constexpr const char* libraryMissing =
    "Die Bibliothek libfluidsynth.so.3 fehlt oder ist zu alt. Bitte das Paket libfluidsynth3 "
    "installieren.";
inline constexpr const char* engineFailed =
    "Der Klangerzeuger (libfluidsynth) konnte nicht gestartet werden.";

} // namespace orvsynth::texts
