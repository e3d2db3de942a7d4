// Short messages, System Exclusive blocks and error reports for an output the caller has open.
#pragma once

#include "kxmidi/export.h"

#include <win/types.h>

extern "C" {

// Sends status, data1, data2 as one short message. 0 when handed to the device, and also 0 when
// hOut is 0 (after telling the user); otherwise the device's error code, already reported.
KXMIDI_EXPORT win::UINT midiSend(win::HWND hwnd, win::HMIDIOUT hOut, unsigned char status,
                                 unsigned char data1, unsigned char data2);

// Sends the complete System Exclusive message data[0..length) and returns once it has left the
// device. length on success; 0 on any failure (reported, except a lack of memory) and for hOut 0.
KXMIDI_EXPORT win::UINT midiSendSX(win::HWND hwnd, win::HMIDIOUT hOut, const signed char* data,
                                   win::UINT length);

// Shows the German text of an MMSYSTEM error code in a "Midi-Fehler" box owned by hwnd.
KXMIDI_EXPORT int midiError(win::HWND hwnd, win::UINT error);

} // extern "C"
