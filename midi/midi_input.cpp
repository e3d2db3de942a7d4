// The input side: what arrived on an input device, one message per call.
#include "kxmidi/midi_input.h"

#include "kxmidi/midi_output.h"

#include <win/mmsystem.h>

#include <limits>
#include <vector>

extern "C" {

win::UINT midiReceiveMessage(win::HWND hwnd, win::HMIDIIN hIn, signed char* data, win::DWORD length,
                             win::DWORD* arrived) {
    win::DWORD got = 0;
    win::MMRESULT r = win::MMSYSERR_NOERROR;
    if (hIn != 0)
        r = win::midiInGetMessage(hIn, reinterpret_cast<win::BYTE*>(data), data ? length : 0, &got);
    if (r != win::MMSYSERR_NOERROR) {
        midiError(hwnd, r);
        got = 0;
    }
    if (arrived) *arrived = got;
    return r;
}

win::DWORD midiReceiveLongSX(win::HWND hwnd, win::HMIDIIN hIn, signed char* data,
                             win::DWORD length) {
    win::DWORD arrived = 0;
    midiReceiveMessage(hwnd, hIn, data, length, &arrived);
    return arrived;
}

win::UINT midiReceiveSX(win::HWND hwnd, win::HMIDIIN hIn, signed char* data, win::UINT length) {
    const win::DWORD arrived = midiReceiveLongSX(hwnd, hIn, data, length);
    constexpr win::DWORD countable = std::numeric_limits<win::UINT>::max();
    if (arrived <= countable) return static_cast<win::UINT>(arrived);
    // Left waiting, it would stop every message behind it for a caller who can never make room.
    std::vector<signed char> dropped(arrived);
    midiReceiveLongSX(hwnd, hIn, dropped.data(), arrived);
    return 0;
}

// Would run in the driver's interrupt context; doing nothing, it touches no shared state.
void MIDITHRU(win::HMIDIIN, win::UINT, win::DWORD, win::DWORD, win::DWORD) {}

} // extern "C"
