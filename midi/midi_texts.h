// The library's own message texts and caption.
#pragma once

namespace kxmidi {

inline constexpr const char* errorCaption = "Midi-Fehler";
inline constexpr const char* noOutputText = "Es ist kein Midi-Ausgabegerät ausgewählt worden.";
inline constexpr const char* unknownErrorText = "Unbekannter Midi-Fehler.";

} // namespace kxmidi
