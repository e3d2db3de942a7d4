// The input side: what arrived on an input device, one message per call.
#include "kxmidi/midi_input.h"

#include "kxmidi/midi_output.h"

#include <win/mmsystem.h>

extern "C" {

win::UINT midiReceiveSX(win::HWND hwnd, win::HMIDIIN hIn, signed char* data, win::UINT length) {
    if (hIn == 0) return 0;
    win::UINT arrived = 0;
    const win::MMRESULT r =
        win::midiInGetMessage(hIn, reinterpret_cast<win::BYTE*>(data), data ? length : 0, &arrived);
    if (r != win::MMSYSERR_NOERROR) {
        midiError(hwnd, r);
        return 0;
    }
    return arrived;
}

// Would run in the driver's interrupt context; doing nothing, it touches no shared state.
void MIDITHRU(win::HMIDIIN, win::UINT, win::DWORD, win::DWORD, win::DWORD) {}

} // extern "C"
