// The texts orvklang shows its user.
#pragma once

namespace orvklang::texts {

inline constexpr const char* help =
    "Aufruf: orvklang [--soundfont DATEI]... [--audio auto|jack|pulseaudio|alsa]\n"
    "        orvklang --help | --version\n"
    "\n"
    "Der Klangerzeuger von Orvial als eigenes Programm: er nimmt MIDI über JACK "
    "(orvklang:midi_in)\n"
    "und über den ALSA-Sequencer (Client \"orvklang\") an, spielt wie die VAV-10 Karte und gibt\n"
    "seine Antworten auf Datenanfragen über orvklang:midi_out und den ALSA-Port \"MIDI aus\"\n"
    "zurück. Strg+C beendet ihn.\n"
    "\n"
    "  --soundfont DATEI  diese .sf2- oder .sf3-Datei laden (mehrmals: die letzte liegt oben);\n"
    "                     ohne: FluidR3_GM mit FluidR3_GS darüber\n"
    "  --audio AUSGABE    auto (JACK, wenn ein Server läuft, sonst PulseAudio/PipeWire, sonst\n"
    "                     ALSA), jack, pulseaudio oder alsa\n"
    "  --help             diese Hilfe zeigen\n"
    "  --version          die Version zeigen\n";

// The ALSA sequencer's ports, as the help names them.
inline constexpr const char* alsaInputPort = "MIDI ein";
inline constexpr const char* alsaOutputPort = "MIDI aus";

inline constexpr const char* unknownAudio =
    "orvklang: \"%s\" ist keine Audio-Ausgabe: möglich sind auto, jack, pulseaudio und alsa.\n";
inline constexpr const char* missingValue = "orvklang: Zu %s fehlt der Wert (orvklang --help).\n";
inline constexpr const char* unexpectedValue =
    "orvklang: %s erwartet keinen Wert (orvklang --help).\n";
inline constexpr const char* unknownOption =
    "orvklang: Unbekannte Option \"%s\" (orvklang --help).\n";
inline constexpr const char* failed = "orvklang: %s\n";
// Where orvklang's user chooses another audio output.
inline constexpr const char* otherAudio = "orvklang --audio auto";
inline constexpr const char* noMidiInput =
    "orvklang: Weder ein JACK-Server noch der ALSA-Sequencer ist erreichbar: es gibt keinen "
    "MIDI-Eingang.\n";
// %s: the JACK input, or a dash
inline constexpr const char* playing =
    "orvklang spielt über %s. MIDI-Eingänge: %s%s%s. Strg+C beendet.\n";

// Said the first time; %zu: the longest the module takes
inline constexpr const char* tooLong =
    "orvklang: Eine System-Exclusive-Meldung war länger als %zu Bytes, die längste, die der "
    "Klangerzeuger nimmt: sie wurde verworfen (weitere werden nur gezählt).\n";

inline constexpr const char* closeNotAnswered =
    "orvklang: Der Audio-Server antwortet nicht; orvklang endet, ohne sich abzumelden.\n";

// %zu: the periods the JACK server missed while it played
inline constexpr const char* xruns = "orvklang: %zu Aussetzer (JACK-Xruns) während des Spiels.\n";

} // namespace orvklang::texts
