// The texts the sound module's device gives for its own settings.
#pragma once

namespace win::detail::midi {

// %s: what audio= in [synth] of win.ini says
inline constexpr const char* textUnknownAudio =
    "In [synth] der win.ini ist audio=%s keine Audio-Ausgabe: möglich sind auto, jack, pulseaudio "
    "und alsa.";

} // namespace win::detail::midi
