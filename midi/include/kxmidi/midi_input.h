// Input-side entries of the library: midiReceiveSX and midiReceiveLongSX hand over what arrived
// on an input device; MIDITHRU forwards nothing.
#pragma once

#include "kxmidi/export.h"

#include <win/types.h>

extern "C" {

// Takes the oldest message that arrived on hIn since it was opened — one whole System Exclusive
// block F0..F7 or one short message, as it came — into data and returns its length; 0 when none
// is waiting or hIn is 0. A message longer than length stays waiting and its length is returned,
// so the caller can try again with room enough. A device error is told with midiError and gives 0.
// A message longer than 65 535 bytes, whose length the result cannot carry, is taken and dropped
// with nothing copied, and 0 returned: midiReceiveLongSX hands such messages over.
KXMIDI_EXPORT win::UINT midiReceiveSX(win::HWND hwnd, win::HMIDIIN hIn, signed char* data,
                                      win::UINT length);

// As midiReceiveSX, with lengths of 32 bits, so every message an input hands over whole (up to
// MIDI_MAXINPUTMESSAGE in win/mmsystem.h) can be taken.
KXMIDI_EXPORT win::DWORD midiReceiveLongSX(win::HWND hwnd, win::HMIDIIN hIn, signed char* data,
                                           win::DWORD length);

// As midiReceiveLongSX, with the outcome apart from the length: MMSYSERR_NOERROR and *arrived
// the message's length (0 when none is waiting), or the device's error code, which is told with
// midiError as well, and *arrived 0. A caller that must stop on a lost device asks this one.
KXMIDI_EXPORT win::UINT midiReceiveMessage(win::HWND hwnd, win::HMIDIIN hIn, signed char* data,
                                           win::DWORD length, win::DWORD* arrived);

// Has the form of an MMSYSTEM MIDI input callback; nothing installs it.
KXMIDI_EXPORT void MIDITHRU(win::HMIDIIN hIn, win::UINT message, win::DWORD instance,
                            win::DWORD param1, win::DWORD param2);

} // extern "C"
