// Input-side entries of the library: midiReceiveSX hands over what arrived on an input device;
// MIDITHRU forwards nothing.
#pragma once

#include "kxmidi/export.h"

#include <win/types.h>

extern "C" {

// Takes the oldest message that arrived on hIn since it was opened — one whole System Exclusive
// block F0..F7 or one short message, as it came — into data and returns its length; 0 when none
// is waiting or hIn is 0. A message longer than length stays waiting and its length is returned,
// so the caller can try again with room enough. A device error is told with midiError and gives 0.
KXMIDI_EXPORT win::UINT midiReceiveSX(win::HWND hwnd, win::HMIDIIN hIn, signed char* data,
                                      win::UINT length);

// Has the form of an MMSYSTEM MIDI input callback; nothing installs it.
KXMIDI_EXPORT void MIDITHRU(win::HMIDIIN hIn, win::UINT message, win::DWORD instance,
                            win::DWORD param1, win::DWORD param2);

} // extern "C"
