// What the data requests say when an answer is missing, cut or wrong.
#pragma once

namespace kxmidi {

// Each is followed by what was asked for, e.g. "56H 01 00 02, 6 Bytes".
inline constexpr const char* noAnswerText = "Das Gerät hat nicht geantwortet";
inline constexpr const char* partialAnswerText = "Das Gerät hat nur %lu von %lu Bytes geschickt";
inline constexpr const char* sendFailedText = "Die Anfrage konnte nicht gesendet werden";
inline constexpr const char* readFailedText = "Das Eingabegerät meldet einen Fehler";
inline constexpr const char* badChecksumText = "%d Antwort(en) mit falscher Prüfsumme verworfen";
inline constexpr const char* strayAnswerText = "%d Antwort(en) für eine andere Adresse verworfen";

} // namespace kxmidi
