// Finding, opening, closing and choosing the caller's MIDI input and output device.
#pragma once

#include "kxmidi/export.h"

#include <win/types.h>

extern "C" {

// Owned by the caller. midiSetup acts on the handle variables behind phIn and phOut and writes
// back the device ids it used; the rest it only reads (flags may gain MSF_INONLY/MSF_OUTONLY).
struct midiSetup_tag {
    win::HMIDIIN* phIn;    // the caller's input handle variable, nonzero while an input is open
    win::HMIDIOUT* phOut;  // the same for the output
    win::UINT inDevice;    // read with MSF_USEID; written with the id opened, found or chosen
    win::UINT outDevice;   // the same; MIDI_MAPPER (0xFFFF) stands for the MIDI Mapper
    win::DWORD inCallback; // handed unchanged to midiInOpen
    win::DWORD outCallback;
    win::UINT flags; // MSF_* bits
};

} // extern "C"

inline constexpr win::UINT MSF_DIALOG = 0x001;   // show the choice dialog at once
inline constexpr win::UINT MSF_CARDONLY = 0x002; // ask instead of falling back to other devices
inline constexpr win::UINT MSF_USEID = 0x004;    // open (or preselect) the device in the record
inline constexpr win::UINT MSF_CLOSE = 0x008;    // close the open device; open nothing
// Two-bit fields: callback kind 0 none, 1 window, 2 task, 3 function.
inline constexpr win::UINT MSF_INCALLBACK = 0x030;
inline constexpr win::UINT MSF_OUTCALLBACK = 0x0C0;
inline constexpr win::UINT MSF_INONLY = 0x100;
inline constexpr win::UINT MSF_OUTONLY = 0x200;
inline constexpr win::UINT MSF_CHOOSEONLY = 0x400; // dialog: record the choice, open nothing
inline constexpr win::UINT MSF_FINDONLY = 0x800;   // only look up the card's id

// The device id recorded when the user chose no device.
inline constexpr win::UINT MS_NODEVICE = 32123;

extern "C" {

// Opens, closes, finds or lets the user choose the devices as setup->flags say; hwnd owns every
// message box and the dialog. After automatic opening: bit 0 set when the card's input (or the
// requested one) is open or was found, bit 1 the same for the output; a fallback device gives 0.
// After the dialog: 1 accepted, 0 cancelled.
KXMIDI_EXPORT int midiSetup(win::HWND hwnd, midiSetup_tag* setup);

// The dialog procedure of the choice dialogs; lParam of WM_INITDIALOG is the midiSetup_tag.
KXMIDI_EXPORT win::BOOL SETPROC(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                                win::LPARAM lParam);

} // extern "C"
