// What orvtool --help and each command's --help show.
#pragma once

namespace orvtool {

// orvtool decode --help
inline constexpr const char* helpDecode =
    "Aufruf: orvtool decode [--json] DATEI\n"
    "       orvtool decode [--json] --hex BYTES\n"
    "\n"
    "Zeigt je MIDI-Meldung eine Zeile: wo sie steht, was sie in den Midi-Daten des Editors\n"
    "einstellt (Eintragsart, Kanal oder Ton, der Wert wie in den Dialogen) und ihre Bytes.\n"
    "DATEI ist eine MIDI-Datei (.mid, alle Spuren) oder eine SysEx-Datei (.syx) bzw.\n"
    "aufgezeichnete MIDI-Bytes; - liest die Standardeingabe.\n"
    "  --hex BYTES  die Bytes hexadezimal, z. B. \"F0 41 10 42 12 40 00 7F 00 41 F7\".\n"
    "  --json       je Meldung ein JSON-Objekt in einer Zeile.\n";

// orvtool export --help
inline constexpr const char* helpExport =
    "Aufruf: orvtool export [--messages both|sysex|controllers] [--kinds K,K,...]\n"
    "                       [--format mid|syx] [--force] [--replace-duplicates] [--partial]\n"
    "                       EIN.orv AUS.mid|AUS.syx|AUS|-\n"
    "\n"
    "Liest EIN.orv in eine leere Liste und schreibt sie so, wie \"Speichern\" des Editors es\n"
    "für dieselbe Liste und dieselbe Auswahl tut. Das Format folgt der Endung von AUS (.mid\n"
    "oder .syx, Groß-/Kleinschreibung egal) oder der Option --format. EIN - liest die\n"
    "Standardeingabe, AUS - schreibt in die Standardausgabe (dann mit --format).\n"
    "\n"
    "  --format F     mid: MIDI-Datei; syx: SysEx-Datei. Nötig, wenn AUS keine dieser\n"
    "                 Endungen hat, etwa für eine Pipe oder /dev/stdout.\n"
    "  --messages M   both (Vorgabe): System Exclusive und Controller; sysex; controllers.\n"
    "                 Eine .syx-Datei enthält immer nur System Exclusive.\n"
    "  --kinds K,...  nur diese Eintragsarten (100 bis 105); Vorgabe: alle sechs.\n"
    "  --force        eine vorhandene Datei AUS überschreiben; ohne diese Option wird sie\n"
    "                 nicht angetastet und orvtool endet mit 1. Pipes und Geräte\n"
    "                 werden ohne Rückfrage beschrieben, Verzeichnisse nie.\n"
    "  --replace-duplicates\n"
    "                 enthält EIN.orv gleiche Einträge mehrfach, ersetzt der spätere den\n"
    "                 früheren; Vorgabe: der erste bleibt.\n"
    "  --partial      endet EIN.orv vor seinem letzten Eintrag oder enthält es ungültige\n"
    "                 Einträge, die lesbaren gültigen übernehmen; ohne diese Option endet\n"
    "                 orvtool dann mit 1.\n";

// orvtool fetch --help
inline constexpr const char* helpFetch =
    "Aufruf: orvtool fetch [--device NUMMER|NAME] [--input NUMMER|NAME] [--kinds K,...]\n"
    "                      [--timeout S] [--json] [--force] [--soundfont F] [--audio A]\n"
    "                      AUS.orv\n"
    "\n"
    "Fragt das Gerät nach allen Werten, die ein Eintrag der gewählten Arten halten kann (mit\n"
    "Datenanforderungen, RQ1), und schreibt, was es mit Datensätzen (DT1) beantwortet, als\n"
    "Set-Up Datei AUS.orv (- für die Standardausgabe). Je Anfrage wird eine Zeile ausgegeben.\n"
    "Werte, die nur mit Controllern gesendet werden (Pitch-Bereich, Stimmung der Kanäle,\n"
    "Controller zurücksetzen, Schlagzeug-Noten), hat das Gerät nicht unter einer Adresse und\n"
    "werden nicht abgefragt.\n"
    "  --device D     dieses Ausgabegerät (orvtool ports); Vorgabe: wie bei send.\n"
    "  --input E      dieses Eingabegerät, an dem das Gerät antwortet (orvtool ports --inputs);\n"
    "                 Vorgabe: Eingabegerät 0.\n"
    "  --kinds K,...  nur diese Eintragsarten (100 bis 105); Vorgabe: alle.\n"
    "  --timeout S    so lange auf die Antwort einer Anfrage warten; Vorgabe: 1 Sekunde.\n"
    "  --json         je Anfrage ein JSON-Objekt in einer Zeile.\n"
    "  --force        eine vorhandene Datei AUS überschreiben.\n"
    "  --soundfont F  für das Gerät \"Orvial GS-Synthesizer\": diese .sf2- oder .sf3-Datei.\n"
    "  --audio A      für dasselbe Gerät: auto, jack, pulseaudio oder alsa (sonst gilt\n"
    "                 [synth] in der win.ini).\n"
    "Ende mit 0 nur, wenn jede Anfrage ganz beantwortet und jeder Wert übernommen wurde.\n";

// orvtool import --help
inline constexpr const char* helpImport =
    "Aufruf: orvtool import [--force] EIN.syx|EIN.mid|- AUS.orv|-\n"
    "\n"
    "Liest die GS-Meldungen von EIN (SysEx-Datei, MIDI-Datei oder aufgezeichnete Bytes) und\n"
    "schreibt die Midi-Daten, die sie einstellen, als Set-Up Datei AUS.orv. Später gesetzte\n"
    "Werte ersetzen frühere. Meldungen ohne Entsprechung werden je Art gezählt und genannt,\n"
    "Werte außerhalb der Dialog-Bereiche nicht übernommen. - steht für die Standardeingabe\n"
    "bzw. die Standardausgabe.\n"
    "  --force  eine vorhandene Datei AUS überschreiben.\n";

// orvtool list --help
inline constexpr const char* helpList =
    "Aufruf: orvtool list [--kinds K,...] [--replace-duplicates] "
    "[--partial] EIN.orv\n"
    "\n"
    "Gibt je Eintrag eine Zeile aus, wie die Liste des Editors sie zeigt\n"
    "(mit Tabulatoren) und in ihrer Reihenfolge. EIN.orv - liest\n"
    "die Standardeingabe.\n"
    "  --kinds K,...  nur diese Eintragsarten (100 bis 105).\n"
    "  --replace-duplicates  wie bei export.\n"
    "  --partial      wie bei export.\n";

// orvtool ports --help
inline constexpr const char* helpPorts =
    "Aufruf: orvtool ports [--inputs]\n"
    "\n"
    "Gibt je MIDI-Ausgabegerät eine Zeile aus: Nummer, Tabulator, ganzer Name. Der MIDI Mapper\n"
    "erscheint als 65535, wenn er verfügbar ist; sein virtueller Port heißt wie das Programm.\n"
    "  --inputs       die Eingabegeräte statt der Ausgabegeräte (für orvtool receive).\n"
    "Gibt es kein Gerät, weil weder ein JACK-Server noch der ALSA-Sequencer läuft, sagt orvtool\n"
    "das auf der Fehlerausgabe und endet mit 1.\n";

// orvtool receive --help
inline constexpr const char* helpReceive =
    "Aufruf: orvtool receive [--device NUMMER|NAME] [--timeout S] [--all] [--force] AUS.syx\n"
    "\n"
    "Schreibt die System-Exclusive-Meldungen, die an einem MIDI-Eingabegerät ankommen, in die\n"
    "Datei AUS und gibt je Meldung eine Zeile mit ihren Bytes aus, bis S Sekunden um sind oder\n"
    "Strg+C gedrückt wird. Die Datei enthält danach nur vollständige Meldungen; eine vorhandene\n"
    "Datei wird erst dann ersetzt. AUS \"-\" schreibt die Bytes auf die Standardausgabe (dann\n"
    "ohne die Zeilen). Meldungen bis 1 MiB (1048576 Bytes, F0H und F7H mitgezählt) werden ganz\n"
    "aufgenommen; eine längere wird verworfen und mit ihrer Größe gemeldet.\n"
    "  --device D     dieses Eingabegerät (wie bei orvtool ports --inputs); Vorgabe: Gerät 0.\n"
    "  --timeout S    nach S Sekunden aufhören; Vorgabe: erst bei Strg+C.\n"
    "  --all          alle Meldungen aufnehmen, nicht nur System Exclusive.\n"
    "  --force        eine vorhandene Datei AUS überschreiben.\n";

// orvtool render --help
inline constexpr const char* helpRender =
    "Aufruf: orvtool render [--play PHRASE.mid] [--soundfont DATEI] [--seconds S]\n"
    "                       [--format wav] [--force] EIN.orv|EIN.syx|EIN.mid AUS.wav|-\n"
    "\n"
    "Spielt die Set-Up Datei dem eingebauten GS-Klangerzeuger vor, wie \"Alles senden\" sie\n"
    "der Karte sendet (nach einem GS-Reset; eine leere Liste lässt die Grundeinstellung), und\n"
    "danach eine Phrase. Das Ergebnis ist eine WAV-Datei (44,1 kHz, 16 Bit, Stereo), so lang,\n"
    "bis der Klang verklungen ist (höchstens 20 Sekunden nach der letzten Note, höchstens 6\n"
    "Stunden; wo das nicht reicht, sagt render es). Eine .syx- oder .mid-Datei wird Byte für\n"
    "Byte gesendet. Welche Art EIN ist, zeigt ihr Inhalt (\"KX\": Set-Up Datei, \"MThd\":\n"
    "MIDI-Datei, F0: SysEx-Datei), sonst ihre Endung; - liest die Standardeingabe. Dieselbe\n"
    "Eingabe gibt dieselben Bytes.\n"
    "\n"
    "  --play P       diese MIDI-Datei als Phrase, mit jedem Tempowechsel, im Pegel des\n"
    "                 Klangerzeugers; Vorgabe: eine kurze Phrase, die jeden Part und jede\n"
    "                 Schlagzeug-Note spielt, die das Set-Up einstellt, um 18 dB angehoben\n"
    "                 (weniger, wo sie sonst übersteuerte).\n"
    "  --soundfont F  diese .sf2- oder .sf3-Datei; Vorgabe: FluidR3_GM (Paket\n"
    "                 fluid-soundfont-gm) mit FluidR3_GS (fluid-soundfont-gs) darüber.\n"
    "  --seconds S    genau S Sekunden Klang schreiben (höchstens 21600).\n"
    "  --format wav   nötig, wenn AUS nicht auf .wav endet (eine Pipe, -).\n"
    "  --force        eine vorhandene Datei AUS überschreiben.\n";

// orvtool send --help
inline constexpr const char* helpSend =
    "Aufruf: orvtool send [--device NUMMER|NAME] [--wait S] [--kinds K,...]\n"
    "                     [--replace-duplicates] [--partial] EIN.orv|-\n"
    "        orvtool send [--device NUMMER|NAME] [--wait S] EIN.syx|-\n"
    "        orvtool send [--device NUMMER|NAME] [--wait S] --hex \"F0 41 10 ... F7\"\n"
    "\n"
    "Eine Set-Up Datei sendet alle ihre Einträge wie \"Alles senden\" des Editors: erst alle\n"
    "System-Exclusive-Meldungen, dann alle Controller. Eine SysEx-Datei (.syx) und die Bytes von\n"
    "--hex werden unverändert gesendet, jede Meldung so wie der Editor sie sendet (mit der Pause\n"
    "nach System Exclusive). Bytes, die keine vollständigen MIDI-Meldungen sind (ein Byte ab 80H\n"
    "in einer Meldung, ein fehlendes F7H), werden abgelehnt; dann wird nichts gesendet. Eine\n"
    "System-Exclusive-Meldung darf höchstens 65535 Bytes lang sein (was KXMIDI in einem Aufruf\n"
    "sendet); eine längere wird ebenso abgelehnt.\n"
    "\n"
    "  --device D     dieses Ausgabegerät: Nummer, ganzer Name oder ein eindeutiger Teil davon\n"
    "                 (Groß-/Kleinschreibung egal), wie bei orvtool ports; Vorgabe:\n"
    "                 automatisch öffnen, die VAV-10 Karte zuerst.\n"
    "  --wait S       am virtuellen Port des MIDI Mappers (65535) höchstens S Sekunden warten,\n"
    "                 bis etwas verbunden ist (Vorgabe 10); sonst endet orvtool mit 1.\n"
    "  --hex BYTES    diese Bytes senden (hexadezimal, durch Leerzeichen getrennt).\n"
    "  --kinds K,...  nur diese Eintragsarten (100 bis 105).\n"
    "  --replace-duplicates  wie bei export.\n"
    "  --partial      wie bei export.\n"
    "  --soundfont F  für das Gerät \"Orvial GS-Synthesizer\": diese .sf2- oder .sf3-Datei.\n"
    "  --audio A      für dasselbe Gerät: auto, jack, pulseaudio oder alsa (sonst gilt\n"
    "                 [synth] in der win.ini).\n";

// orvtool --help, and without a command
inline constexpr const char* helpMain =
    "Aufruf: orvtool BEFEHL [OPTIONEN] ...\n"
    "\n"
    "Befehle:\n"
    "  decode   die MIDI-Meldungen einer .syx- oder .mid-Datei als Midi-Daten zeigen\n"
    "  export   eine Set-Up Datei (.orv) als MIDI-Datei (.mid) oder SysEx-Datei (.syx) speichern\n"
    "  fetch    die Einstellungen eines Geräts abfragen und als Set-Up Datei (.orv) schreiben\n"
    "  import   eine .syx- oder .mid-Datei in eine Set-Up Datei (.orv) übernehmen\n"
    "  list     die Einträge einer Set-Up Datei so ausgeben, wie die Liste sie zeigt\n"
    "  ports    die MIDI-Ausgabegeräte (mit --inputs die Eingabegeräte) ausgeben\n"
    "  receive  was an einem MIDI-Eingabegerät ankommt in eine SysEx-Datei aufnehmen\n"
    "  render   eine Set-Up Datei mit einer Phrase ohne Karte hören: als WAV-Datei\n"
    "  send     eine Set-Up Datei (wie \"Alles senden\"), eine SysEx-Datei oder Bytes (--hex)\n"
    "           an ein MIDI-Gerät senden\n"
    "\n"
    "orvtool BEFEHL --help zeigt die Optionen eines Befehls; orvtool --version die Version.\n"
    "Optionen mit Wert gehen als --name WERT oder --name=WERT; nach -- ist jedes Argument eine\n"
    "Datei. Meldungen erscheinen als \"Titel: Text\" auf der Fehlerausgabe; es öffnet sich kein\n"
    "Fenster.\n"
    "\n"
    "Rückgabewert: 0 erledigt, 1 fehlgeschlagen (auch: Gerät oder Datei nicht gefunden),\n"
    "2 falscher Aufruf (auch: ein Namensteil passt zu mehreren Geräten).\n";

} // namespace orvtool
