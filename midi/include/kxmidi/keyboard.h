// The on-screen keyboard ("Orgel"): a small window with a piano of three octaves, drum pads,
// program, channel and controller fields and three level sliders.
#pragma once

#include "kxmidi/export.h"
#include "kxmidi/midi_setup.h"

#include <win/types.h>

extern "C" {

// One per keyboard window, from keyMain until the window closes.
struct keyWindow_tag {
    win::HWND window;
    midiSetup_tag setup; // phOut is the caller's output handle variable
    short mode;          // 0 stand-alone, 1 attached to the setup editor
    short selChannel;    // 0..15, or 16 for master
    short octave;        // 0..10, times 12 added to the key's note offset
    short drumChannel;   // 0..15
    short soundCard;     // nonzero: the output is the VAV-10, drum kits go by name
    short level[3][17];  // sliders A, H, C per channel, index 16 master; 0..31
    short programs[16];  // for the drum channel with soundCard: the kit index 0..5
    short ctrlSel[16];   // Pitch, Modulation, Channel Aft., Volume, Expression, Balance, Halten
    short ctrlValue[7][16];
    short padNote[9];
    win::HWND hwndDrumDialog; // in mode 1 the editor's window that may be its drum-note dialog
    keyWindow_tag* nextKey;
};

// Mode 1: shows the window at (rect.left, rect.top), owned by hwndParent, and returns its
// handle. Mode 0: opens an output itself, runs the window centred on the screen until it is
// closed and returns the quit message's wParam.
KXMIDI_EXPORT win::UINT keyMain(win::HWND hwndParent, win::tagRECT rect, int mode,
                                win::HMIDIOUT* phOut, win::HWND hwndDrumDialog);

// The keyboard window's procedure.
KXMIDI_EXPORT win::LRESULT KEYPROC(win::HWND window, win::UINT message, win::WPARAM wParam,
                                   win::LPARAM lParam);

} // extern "C"
