#include "kxmidi/midi_input.h"

extern "C" {

void midiReceiveSX(win::HWND, win::HMIDIIN, signed char*, win::UINT) {}

// Would run in the driver's interrupt context; doing nothing, it touches no shared state.
void MIDITHRU(win::HMIDIIN, win::UINT, win::DWORD, win::DWORD, win::DWORD) {}

} // extern "C"
