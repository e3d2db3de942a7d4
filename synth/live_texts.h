// The texts the sound module shows when it plays live.
#pragma once

namespace orvsynth::texts {

// %s: where another output is chosen (LiveOptions::otherAudio)
inline constexpr const char* jackMissing =
    "Es läuft kein JACK-Server: der Klangerzeuger kann nicht über JACK spielen. Bitte JACK "
    "starten oder eine andere Audio-Ausgabe wählen (%s).";
// %s: the server's name, %d: the seconds waited
inline constexpr const char* jackNotAnswering =
    "Der JACK-Server \"%s\" antwortet nicht (%d s gewartet); JACK wird nicht benutzt.";
// %s: the server's name; %s: where another output is chosen
inline constexpr const char* jackServerNotAnswering =
    "Der JACK-Server \"%s\" antwortet nicht: der Klangerzeuger kann nicht über JACK spielen. "
    "Bitte den Server prüfen oder eine andere Audio-Ausgabe wählen (%s).";
// What LiveOptions::otherAudio says unless the caller says otherwise: the device's setting.
inline constexpr const char* otherAudioInWinIni = "audio=auto in [synth] der win.ini";
inline constexpr const char* jackPortsFailed =
    "Der JACK-Server nimmt die Audio-Anschlüsse des Klangerzeugers nicht an.";
// %s: the output ("PulseAudio", "ALSA")
inline constexpr const char* driverFailed =
    "Die Audio-Ausgabe über %s kann nicht gestartet werden: kein Tonausgang erreichbar.";
inline constexpr const char* eventsDropped =
    "Der Klangerzeuger kommt nicht nach: eingehende MIDI-Daten werden verworfen.";
inline constexpr const char* answersDropped =
    "Der Klangerzeuger kann nicht alle Antworten weitergeben: Antworten werden verworfen.";
// %s: the output ("PulseAudio", "ALSA"); %d: the seconds waited
inline constexpr const char* driverNotAnswering =
    "Die Audio-Ausgabe über %s antwortet nicht (%d s gewartet): der Klangerzeuger kann nicht "
    "spielen.";
inline constexpr const char* noAudioAtAll =
    "Keine Audio-Ausgabe erreichbar: weder ein JACK-Server noch PulseAudio/PipeWire noch ein "
    "ALSA-Gerät. Der Klangerzeuger kann nicht spielen.";

} // namespace orvsynth::texts
