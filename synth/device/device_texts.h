// The texts the sound module's device gives for its own settings.
#pragma once

namespace orvsynth::device {

// %s: what audio= in [synth] of win.ini says
inline constexpr const char* textUnknownAudio =
    "In [synth] der win.ini ist audio=%s keine Audio-Ausgabe: möglich sind auto, jack, pulseaudio "
    "und alsa.";

// An open that waited its bound for the SoundFonts, and every open while they are still loading;
// %d: the seconds waited
inline constexpr const char* textStillLoading =
    "Der Orvial GS-Synthesizer lädt seine SoundFonts noch (mehr als %d s): eine Datei in "
    "[synth] soundfont= der win.ini wird nicht fertig gelesen. Bitte später noch einmal "
    "versuchen.";

} // namespace orvsynth::device
