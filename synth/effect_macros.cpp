// The GS reverb and chorus macros: the parameters each macro stands for.
#include "effect_macros.h"

#include <algorithm>

namespace orvsynth {

namespace {

struct ReverbMacro {
    int character, preLpf, level, time, feedback;
};
// Room 1, Room 2, Room 3, Hall 1, Hall 2, Plate, Delay, Panning Delay.
constexpr ReverbMacro reverbMacros[8] = {
    {0, 3, 64, 80, 0}, {1, 4, 64, 56, 0}, {2, 0, 64, 64, 0},  {3, 4, 64, 72, 0},
    {4, 0, 64, 64, 0}, {5, 0, 64, 88, 0}, {6, 0, 64, 32, 40}, {7, 0, 64, 64, 32},
};

struct ChorusMacro {
    int preLpf, level, feedback, delay, rate, depth;
};
// Chorus 1..4, Feedback Chorus, Flanger, Short Delay, Short Delay (feedback).
constexpr ChorusMacro chorusMacros[8] = {
    {0, 64, 0, 112, 3, 5},   {0, 64, 5, 80, 9, 19},    {0, 64, 8, 80, 3, 19},
    {0, 64, 16, 64, 9, 16},  {0, 64, 64, 127, 2, 24},  {0, 64, 112, 127, 1, 5},
    {0, 64, 0, 127, 0, 127}, {0, 64, 80, 127, 0, 127},
};

} // namespace

void takeReverbMacro(GsReverb& r, int macro) {
    const ReverbMacro& m = reverbMacros[std::clamp(macro, 0, 7)];
    r.macro = macro;
    r.character = m.character;
    r.preLpf = m.preLpf;
    r.level = m.level;
    r.time = m.time;
    r.feedback = m.feedback;
    r.preDelay = 0;
}

void takeChorusMacro(GsChorus& c, int macro) {
    const ChorusMacro& m = chorusMacros[std::clamp(macro, 0, 7)];
    c.macro = macro;
    c.preLpf = m.preLpf;
    c.level = m.level;
    c.feedback = m.feedback;
    c.delay = m.delay;
    c.rate = m.rate;
    c.depth = m.depth;
    c.toReverb = 0;
}

} // namespace orvsynth
