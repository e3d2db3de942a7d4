// libfluidsynth's functions the engine and its audio drivers call, bound when the module is first
// opened: a program that links the module, or lists it among its devices, loads fluidsynth (and
// the audio and window libraries it brings) only when it makes sound.
#pragma once

#include <fluidsynth.h>

namespace orvsynth {

#define ORVSYNTH_FLUID_FUNCTIONS(X)                                                                \
    X(delete_fluid_audio_driver)                                                                   \
    X(delete_fluid_mod)                                                                            \
    X(delete_fluid_settings)                                                                       \
    X(delete_fluid_synth)                                                                          \
    X(fluid_mod_set_dest)                                                                          \
    X(fluid_mod_set_source1)                                                                       \
    X(fluid_mod_set_source2)                                                                       \
    X(fluid_set_log_function)                                                                      \
    X(fluid_settings_setint)                                                                       \
    X(fluid_settings_setnum)                                                                       \
    X(fluid_settings_setstr)                                                                       \
    X(fluid_synth_all_notes_off)                                                                   \
    X(fluid_synth_bank_select)                                                                     \
    X(fluid_synth_cc)                                                                              \
    X(fluid_synth_get_cc)                                                                          \
    X(fluid_synth_get_program)                                                                     \
    X(fluid_synth_get_voicelist)                                                                   \
    X(fluid_synth_key_pressure)                                                                    \
    X(fluid_synth_noteoff)                                                                         \
    X(fluid_synth_noteon)                                                                          \
    X(fluid_synth_pitch_bend)                                                                      \
    X(fluid_synth_pitch_wheel_sens)                                                                \
    X(fluid_synth_process)                                                                         \
    X(fluid_synth_program_select)                                                                  \
    X(fluid_synth_program_change)                                                                  \
    X(fluid_synth_remove_default_mod)                                                              \
    X(fluid_synth_reverb_on)                                                                       \
    X(fluid_synth_set_channel_type)                                                                \
    X(fluid_synth_set_chorus_group_depth)                                                          \
    X(fluid_synth_set_chorus_group_level)                                                          \
    X(fluid_synth_set_chorus_group_nr)                                                             \
    X(fluid_synth_set_chorus_group_speed)                                                          \
    X(fluid_synth_set_chorus_group_type)                                                           \
    X(fluid_synth_set_gen)                                                                         \
    X(fluid_synth_set_reverb_group_damp)                                                           \
    X(fluid_synth_set_reverb_group_level)                                                          \
    X(fluid_synth_set_reverb_group_roomsize)                                                       \
    X(fluid_synth_set_reverb_group_width)                                                          \
    X(fluid_synth_sfload)                                                                          \
    X(fluid_synth_system_reset)                                                                    \
    X(fluid_voice_gen_get)                                                                         \
    X(fluid_voice_gen_incr)                                                                        \
    X(fluid_voice_gen_set)                                                                         \
    X(fluid_voice_get_channel)                                                                     \
    X(fluid_voice_get_id)                                                                          \
    X(fluid_voice_get_key)                                                                         \
    X(fluid_voice_update_param)                                                                    \
    X(new_fluid_audio_driver2)                                                                     \
    X(new_fluid_mod)                                                                               \
    X(new_fluid_settings)                                                                          \
    X(new_fluid_synth)
struct FluidApi {
#define ORVSYNTH_FLUID_POINTER(name) decltype(&::name) name = nullptr;
    ORVSYNTH_FLUID_FUNCTIONS(ORVSYNTH_FLUID_POINTER)
#undef ORVSYNTH_FLUID_POINTER
};

// The functions, bound once per process; null when the library or one of them is missing.
const FluidApi* fluidApi();

inline constexpr const char* fluidLibrary = "libfluidsynth.so.3";

} // namespace orvsynth
