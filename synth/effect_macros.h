// The GS reverb and chorus as a GS module keeps them: the macros and their parameters, in the
// values the data sets carry.
#pragma once

namespace orvsynth {

// 40 01 30..37; after a GS reset the macro "Hall 2".
struct GsReverb {
    int macro = 4;
    int character = 4; // 0..5 rooms, halls and the plate, 6 delay, 7 panning delay
    int preLpf = 0;
    int level = 64;
    int time = 64;
    int feedback = 0;
    int preDelay = 0;
};

// 40 01 38..3F; after a GS reset the macro "Chorus 3".
struct GsChorus {
    int macro = 2;
    int preLpf = 0;
    int level = 64;
    int feedback = 8;
    int delay = 80;
    int rate = 3;
    int depth = 19;
    int toReverb = 0;
};

// A macro sets every parameter of its effect to the macro's own, as a GS module does; the
// parameters sent after it change the sound from there.
void takeReverbMacro(GsReverb& reverb, int macro);
void takeChorusMacro(GsChorus& chorus, int macro);

} // namespace orvsynth
