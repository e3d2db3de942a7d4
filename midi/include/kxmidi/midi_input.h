// Input-side entries of the library. The system uses no MIDI input: both do nothing.
#pragma once

#include "kxmidi/export.h"

#include <win/types.h>

extern "C" {

KXMIDI_EXPORT void midiReceiveSX(win::HWND hwnd, win::HMIDIIN hIn, signed char* data,
                                 win::UINT length);

// Has the form of an MMSYSTEM MIDI input callback; nothing installs it.
KXMIDI_EXPORT void MIDITHRU(win::HMIDIIN hIn, win::UINT message, win::DWORD instance,
                            win::DWORD param1, win::DWORD param2);

} // extern "C"
