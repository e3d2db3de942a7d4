// The texts orvtool shows itself, besides the editor's messages and its help (help_texts.h):
// wrong calls, which file, why, and what was done. Those printed as they are end in a newline;
// the others go through usageError, which adds "orvtool: " and the newline.
#pragma once

#include <cstddef>
#include <string>

namespace orvtool {

// The most bytes one input may hold, as inputTooLong names it.
constexpr std::size_t inputLimit = std::size_t(64) << 20;
inline constexpr const char* textInputTooLong =
    "Die Eingabe ist länger als 64 MiB (67108864 Bytes); mehr liest orvtool nicht, es wurde "
    "nichts verarbeitet.";

inline constexpr const char* textStandardInput = "Standardeingabe (-)";
inline constexpr const char* textStandardOutput = "Standardausgabe (-)";
inline constexpr const char* textCannotOpen = "Die Datei kann nicht geöffnet werden";
inline constexpr const char* textCannotRead = "Die Datei kann nicht gelesen werden";
inline constexpr const char* textCannotWrite = "Die Datei kann nicht geschrieben werden";
inline constexpr const char* textUnknownReason = "unbekannter Fehler";
inline constexpr const char* textNoSettingsFile =
    "keine Set-Up Datei (sie beginnt nicht mit \"KX\")";
inline constexpr const char* textIsFolder = "ein Verzeichnis";
inline constexpr const char* textSendTakes =
    "send nimmt eine Set-Up Datei (.orv) oder eine SysEx-Datei (.syx); dies ist keine davon.";
inline constexpr const char* textSendMidiFile =
    "eine MIDI-Datei (.mid); send nimmt eine Set-Up Datei (.orv) oder eine SysEx-Datei "
    "(.syx). orvtool decode zeigt, was sie enthält, orvtool import macht eine Set-Up Datei daraus.";
inline constexpr const char* textDashNeedsFormat =
    "Für die Standardausgabe (-) nennt --format das Format: mid oder syx.";

inline constexpr const char* textNameTooLong = "Der Dateiname ist länger, als das System "
                                               "Namen erlaubt: ";
inline constexpr const char* textNothingTaken =
    "Die Datei wurde nicht übernommen; --partial übernimmt die Einträge, die sich lesen lassen.";
inline constexpr const char* textOutputKept =
    "Die Ausgabedatei existiert bereits und bleibt unverändert; --force überschreibt sie.";

// How many messages a send could not give the device.
inline constexpr const char* textUnsentOne = "Eine Meldung konnte nicht gesendet werden.";
inline constexpr const char* textUnsentMany = "%d Meldungen konnten nicht gesendet werden.";
inline constexpr const char* textUnsentOneOf = "Eine von %lu Meldungen konnte nicht gesendet "
                                               "werden.";
inline constexpr const char* textUnsentManyOf = "%d von %lu Meldungen konnten nicht gesendet "
                                                "werden.";

// What fetch says of a map the device lacks, and of answered values it could not take.
inline constexpr const char* textFetchMapSilent =
    "Das Gerät antwortet nicht auf Adressen des Modells %02XH; die übrigen werden nicht gefragt.";
inline constexpr const char* textFetchNotTakenOne =
    "%s ist geschrieben; 1 beantworteter Wert wurde nicht übernommen und fehlt darin.";
inline constexpr const char* textFetchNotTakenMany =
    "%s ist geschrieben; %d beantwortete Werte wurden nicht übernommen und fehlen darin.";

// Said instead of the questions nobody answers.
inline constexpr const char* textOverwritten = "bestand schon und wurde überschrieben (--force).";
inline constexpr const char* textDuplicatesReplaced =
    "enthält doppelte Einträge; die späteren ersetzen die früheren (--replace-duplicates).";

// render: what it refuses, and where a WAV file ends.
inline constexpr const char* textPlayNotMidi =
    "keine MIDI-Datei (sie beginnt nicht mit \"MThd\"); --play nimmt eine MIDI-Datei (.mid).";
inline constexpr const char* textNoDivision =
    "die MIDI-Datei nennt keine gültige Zeitteilung (0 Ticks je Viertel, oder SMPTE ohne Bilder "
    "oder Ticks): ihre Ereignisse haben keine Zeit, sie wird nicht gespielt.";
inline constexpr const char* textPatternFile =
    "eine MIDI-Datei im Format 2 (unabhängige Muster) hat keinen gemeinsamen Ablauf; render "
    "spielt MIDI-Dateien im Format 0 und 1.";
inline constexpr const char* textSecondsTooMany =
    "--seconds: höchstens 21600 Sekunden (6 Stunden), mehr schreibt render nicht in eine "
    "WAV-Datei.";
inline constexpr const char* textRenderCut =
    "der Klang dauert länger als 6 Stunden; die WAV-Datei enthält nur die ersten 6 Stunden.";

// Wrong calls: what a command or an option takes ("WER erwartet WAS."), and what it does not know.
inline std::string textTakes(const std::string& who, const std::string& what) {
    return who + " erwartet " + what + ".";
}
// With the hint where a command's call is told whole.
inline std::string textCommandTakes(const std::string& command, const std::string& what) {
    return textTakes(command, what + " (orvtool " + command + " --help)");
}
inline constexpr const char* takesFileOrHex = "eine Datei oder --hex BYTES";
inline constexpr const char* takesInputAndOutput = "eine Eingabe- und eine Ausgabedatei";
inline constexpr const char* takesOutput = "eine Ausgabedatei";
inline constexpr const char* takesSettings = "eine Set-Up Datei";
inline constexpr const char* takesSettingsAndOutput = "eine Set-Up Datei und eine Ausgabedatei";
inline constexpr const char* takesWhatSendTakes = "eine Set-Up Datei, eine SysEx-Datei oder --hex";
inline constexpr const char* takesNoFiles = "keine Dateien";
inline constexpr const char* takesHexOrFile = "entweder --hex oder eine Datei, nicht beides";
inline constexpr const char* takesHexPairs = "Paare hexadezimaler Ziffern, z. B. \"F0 41 10\"";
inline constexpr const char* takesMessages = "both, sysex oder controllers";
inline constexpr const char* takesFormat = "mid, syx oder wav";
inline constexpr const char* takesAudio = "auto, jack, pulseaudio oder alsa";
inline constexpr const char* takesOutputDevice = "eine Nummer oder einen Namen (orvtool ports)";
inline constexpr const char* takesInputDevice =
    "eine Nummer oder einen Namen (orvtool ports --inputs)";
inline constexpr const char* takesFile = "eine Datei";
inline constexpr const char* takesNoValue = "keinen Wert";
inline std::string textTakesSeconds(const std::string& option, const std::string& given) {
    return textTakes(option, "eine Zahl von Sekunden ab 0, nicht \"" + given + "\"");
}

inline std::string textUnknownCommand(const std::string& command) {
    return "Unbekannter Befehl \"" + command + "\" (orvtool --help).";
}
inline std::string textUnknownOption(const std::string& option) {
    return "Unbekannte Option " + option + ".";
}
inline std::string textValueMissing(const std::string& option) {
    return "Zu " + option + " fehlt der Wert.";
}
inline std::string textInvalidKind(const std::string& kind) {
    return "Ungültige Eintragsart \"" + kind + "\" (erlaubt sind 100 bis 105).";
}

// The output's name, when it does not say what to write ("muss auf ENDUNG: DATEI").
inline std::string textOutputMustEnd(const char* ending, const std::string& file) {
    return std::string("Die Ausgabedatei muss auf ") + ending + ": " + file;
}
inline constexpr const char* endsOrv = ".orv enden";
inline constexpr const char* endsMidOrSyx = ".mid oder .syx enden, oder --format nennt das Format";
inline constexpr const char* endsWav = ".wav enden, oder --format wav nennt das Format";

inline constexpr const char* textSysexHoldsNoControllers =
    "Eine SysEx-Datei (.syx) enthält nur System-Exclusive-Meldungen; --messages controllers ist "
    "dafür nicht möglich.";
inline constexpr const char* textOneStandardInput =
    "Nur eine Eingabe kann die Standardeingabe (-) sein.";
// After the file's name and ": ".
inline constexpr const char* textMidiHeaderUnreadable =
    "der Kopf der MIDI-Datei kann nicht gelesen werden.";
inline std::string textFileNotWritten(const std::string& file) {
    return "Die Datei " + file + " kann nicht geschrieben werden.";
}
inline constexpr const char* textStandardOutputFailed =
    "orvtool: Die Standardausgabe konnte nicht geschrieben werden%s%s.\n";

// Devices, found by number or by (part of) a name.
inline const char* deviceKind(bool input) {
    return input ? "MIDI-Eingabegerät" : "MIDI-Ausgabegerät";
}
inline const char* devicesHint(bool input) {
    return input ? " (orvtool ports --inputs zeigt die Geräte)."
                 : " (orvtool ports zeigt die Geräte).";
}
inline std::string textNoDeviceNumbered(bool input, const std::string& number) {
    return std::string("Kein ") + deviceKind(input) + " hat die Nummer " + number +
           devicesHint(input);
}
inline std::string textNoDeviceNamed(bool input, const std::string& name) {
    return std::string("Kein ") + deviceKind(input) + " heißt \"" + name + "\"" +
           devicesHint(input);
}
// names: each fitting device as 'NUMMER "NAME"', joined by ", "
inline std::string textSeveralDevices(const std::string& part, const std::string& names) {
    return "\"" + part + "\" passt zu mehreren Geräten: " + names +
           ". Bitte die Nummer oder mehr vom Namen angeben.";
}
// A device whose driver does not give its name, as Midi Set-Up lists it.
inline constexpr const char* textBrokenDriver = "Unbekannter/defekter Treiber";
inline std::string textNoDevices(bool input) {
    return std::string("Es gibt kein ") + deviceKind(input) +
           ": läuft ein JACK-Server oder der ALSA-Sequencer?";
}
inline constexpr const char* textNoInputToRecord =
    "Es gibt kein MIDI-Eingabegerät (läuft ein JACK-Server oder der ALSA-Sequencer?).";
inline constexpr const char* textNoInputToAnswer =
    "Es gibt kein MIDI-Eingabegerät, an dem das Gerät antworten könnte (läuft ein JACK-Server "
    "oder der ALSA-Sequencer?).";
inline constexpr const char* textInputNotOpened =
    "Das MIDI-Eingabegerät konnte nicht geöffnet werden.";
inline constexpr const char* textOutputNotOpened =
    "Es konnte kein MIDI-Ausgabegerät geöffnet werden.";

// The MIDI Mapper's virtual port, which someone has to connect before anything is sent.
// %s: the seconds, the port's name
inline constexpr const char* textWaitingForPort =
    "Warte bis zu %s s, bis etwas mit dem virtuellen Port \"%s\" verbunden wird ...\n";
inline constexpr const char* textPortConnected = "Verbunden.\n";
inline std::string textPortNotConnected(const std::string& port, const std::string& seconds) {
    return "Mit dem virtuellen Port \"" + port + "\" wurde in " + seconds +
           " s nichts verbunden; es wurde nichts gesendet.";
}
inline constexpr const char* textPortGone =
    "Der virtuelle Port des MIDI Mappers ist nicht mehr da; es wurde nichts gesendet.";

// send: the caption of the boxes its reading shows, its progress on a terminal, and what it
// refuses to send at all. what: the file's name, or --hex
inline constexpr const char* captionSendList = "Midi-Daten senden";
inline constexpr const char* textSending = "Sende %s an Gerät %u ... ";
inline constexpr const char* textSendingDone = "fertig.\n";
inline std::string textNothingSent(const std::string& what, const std::string& why) {
    return what + ": " + why + " Es wurde nichts gesendet.";
}
inline std::string textNoMessage(const std::string& what) {
    return what + " enthält keine MIDI-Meldung; es wurde nichts gesendet.";
}
inline std::string textSysexTooLongToSend(std::size_t size, std::size_t longest) {
    return "Eine System-Exclusive-Meldung von " + std::to_string(size) +
           " Bytes ist länger als die " + std::to_string(longest) +
           " Bytes, die in einem Aufruf gesendet werden können.";
}

// receive. %lu: the message's size, the limit
inline constexpr const char* textSysexDropped =
    "Eine System-Exclusive-Meldung von %lu Bytes ist länger als die Grenze von 1 MiB (%lu Bytes) "
    "und wurde verworfen.\n";
// %u, %s: the device's number and name
inline constexpr const char* textReceiving = "Empfange von Gerät %u \"%s\" (Strg+C beendet) ...\n";
// %d, %s: the count, wordMessages of it
inline constexpr const char* textRecorded = "%d %s aufgenommen.\n";

// fetch. Each request's line: %s the address, %lu and %s its size and wordBytes of it, %lu the
// bytes received.
inline constexpr const char* textRequestLine = "%s, %lu %s: %lu erhalten\n";
// %d of %zu requests, %zu and %s: the entries and wordEntries of them
inline constexpr const char* textFetchSummary = "%d von %zu Anfragen beantwortet, %zu %s.\n";
inline std::string textAnswerProblem(const std::string& problem) {
    return "Antwort: " + problem;
}
inline constexpr const char* textNothingToAsk =
    "Für die gewählten Eintragsarten gibt es nichts, wonach sich ein Gerät fragen ließe.";
inline constexpr const char* textNothingAnswered =
    "Das Gerät hat nichts geantwortet, was sich in Midi-Daten übernehmen lässt; es wird nichts "
    "geschrieben.";

// decode and import: where a file's problem is (%zu), what it is (%s).
inline constexpr const char* textAtPosition = "orvtool: Position %zu: %s\n";
inline constexpr const char* textMoreProblems = "orvtool: ... und %zu weitere\n";
// Told as the editor tells the messages its import did not take.
inline std::string textImportRefused(std::size_t messages) {
    return messages == 1 ? std::string("Eine Meldung der Datei enthält ungültige Werte und wurde "
                                       "nicht übernommen.")
                         : std::to_string(messages) + " Meldungen der Datei enthalten ungültige "
                                                      "Werte und wurden nicht übernommen.";
}
// %d, %s: how many messages of which kind
inline constexpr const char* textUnmapped =
    "orvtool: %d × %s: ohne Entsprechung in den Midi-Daten, nicht übernommen\n";
inline constexpr const char* textUnmappedElsewhere =
    "orvtool: %d Meldungen weiterer Arten: ohne Entsprechung in den Midi-Daten, nicht "
    "übernommen\n";
inline std::string textNothingImported(const std::string& file) {
    return "Die Datei enthält keine Meldung, die sich in Midi-Daten übernehmen lässt; es wird "
           "nichts geschrieben: " +
           file;
}

// Raw MIDI bytes that are no whole messages (send --hex, a .syx file). number counts from 1.
inline std::string textNotHexByte(std::size_t column, const std::string& word) {
    return "Zeichen " + std::to_string(column) + ": \"" + word +
           "\" ist kein Byte in Hexadezimalschreibweise (00 bis FF).";
}
// hex: the byte's two digits
inline std::string textAtByte(std::size_t number, const std::string& hex,
                              const std::string& fault) {
    return "Byte " + std::to_string(number) + " (" + hex + "H): " + fault;
}
inline constexpr const char* textDataWithoutStatus = "ein Datenbyte ohne Statusbyte davor.";
inline constexpr const char* textSysexUnended = "die System-Exclusive-Meldung endet nicht mit F7H.";
inline std::string textStatusInSysex(std::size_t start) {
    return "in der System-Exclusive-Meldung ab Byte " + std::to_string(start) +
           " steht ein Statusbyte vor dem F7H.";
}
inline constexpr const char* textEndWithoutStart = "F7H ohne F0H davor.";
inline constexpr const char* textStatusStartsNothing =
    "dieses Statusbyte beginnt hier keine Meldung.";
inline std::string textDataMissing(int expected) {
    return "der Meldung fehlen Datenbytes (" + std::to_string(expected) + " erwartet).";
}
inline std::string textDataExpected(std::size_t start) {
    return "Datenbyte (00H bis 7FH) der Meldung ab Byte " + std::to_string(start) + " erwartet.";
}

// The words that follow a count.
inline const char* wordBytes(unsigned long n) {
    return n == 1 ? "Byte" : "Bytes";
}
inline const char* wordEntries(std::size_t n) {
    return n == 1 ? "Eintrag" : "Einträge";
}
inline const char* wordMessages(int n) {
    return n == 1 ? "Meldung" : "Meldungen";
}

} // namespace orvtool
