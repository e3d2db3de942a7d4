// What the engine's files share: the bound fluidsynth, the block it renders in, the reverb types
// that are our echo, and the part loop of the channel messages.
#pragma once

#include "engine.h"
#include "fluid_api.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orvsynth {

extern const FluidApi* fl; // bound by the first start

// fluidsynth renders in blocks of its own; we hand it at most this many frames at once so the
// parts' buffers stay small.
inline constexpr std::size_t chunk = 256;
inline constexpr int outputs = 2 * audioGroups; // each group's left and right
inline constexpr int effects = 4;               // reverb left/right, chorus left/right (wet)

inline double clampd(double v, double lo, double hi) {
    return std::max(lo, std::min(hi, v));
}

// Attenuation in centibels for an amplitude factor; silence below 1/1000 (60 dB).
inline double attenuationOf(double gain) {
    if (gain <= 0.001) return 1440.0;
    return -200.0 * std::log10(gain);
}

inline constexpr int echoType = 6;
inline constexpr int balancedEchoType = 7;

template <class F> void Engine::forParts(int channel, F&& f) {
    for (int p = 0; p < partCount; ++p)
        if (parts_[p].rxChannel == channel) f(p);
}

} // namespace orvsynth
