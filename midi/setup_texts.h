// The texts of device set-up: its questions and reports (captioned "Midi-Fehler") and the
// entries of the choice dialog.
#pragma once

namespace kxmidi {

inline constexpr const char* cardName = "Roland Audio Producer VAV-10";
inline constexpr const char* mpuName = "Roland MPU-401";

inline constexpr const char* inputAlreadyOpenText =
    "Es ist bereits ein Midi-Eingabegerät geöffnet. Dieses muß vor dem Öffnen eines anderen "
    "Midi-Geräts geschlossen werden. Jetzt Schließen?";
inline constexpr const char* outputAlreadyOpenText =
    "Es ist bereits ein Midi-Ausgabegerät geöffnet. Dieses muß vor dem Öffnen eines anderen "
    "Midi-Geräts geschlossen werden. Jetzt Schließen?";
inline constexpr const char* inputChosenFailedText =
    "Das ausgewählte Midi-Eingabegerät konnte nicht geöffnet werden. Soll stattdessen ein anderes "
    "ausgewählt werden?";
inline constexpr const char* outputChosenFailedText =
    "Das ausgewählte Midi-Ausgabegerät konnte nicht geöffnet werden. Soll stattdessen ein anderes "
    "ausgewählt werden?";
inline constexpr const char* inputNoneChosenText =
    "Es ist kein Midi-Eingabegerät ausgewählt worden. Soll jetzt eines ausgewählt werden?";
inline constexpr const char* outputNoneChosenText =
    "Es ist kein Midi-Ausgabegerät ausgewählt worden. Soll jetzt eines ausgewählt werden?";
inline constexpr const char* inputCardMissingText =
    "Die VAV-10 Soundkarte konnte nicht geöffnet werden.\nSoll stattdessen eine anderes "
    "Eingabegerät ausgewählt werden?.";
inline constexpr const char* outputCardMissingText =
    "Die VAV-10 Soundkarte konnte nicht geöffnet werden.\nSoll stattdessen eine anderes "
    "Ausgabegerät ausgewählt werden?.";
inline constexpr const char* noInputOpenedText =
    "Es konnte kein Midi-Eingabegerät geöffnet werden.";
inline constexpr const char* noOutputOpenedText =
    "Es konnte kein Midi-Ausgabegerät geöffnet werden.";

inline constexpr const char* inputCaption = "Midi-In";
inline constexpr const char* outputCaption = "Midi-Out";
inline constexpr const char* noDeviceEntry = "<< kein >>";
inline constexpr const char* brokenDriverEntry = "Unbekannter/defekter Treiber";

} // namespace kxmidi
