// The choice dialog of device set-up: its templates, controls and how midiSetup shows it.
#pragma once

#include "kxmidi/midi_setup.h"

#include <win/types.h>

namespace kxmidi {

inline constexpr win::UINT oneListDialog = 100; // the input or the output alone
inline constexpr win::UINT twoListDialog = 101; // input and output
inline constexpr int firstList = 200;           // the only list, or the inputs
inline constexpr int outputList = 201;          // the outputs in the two-list dialog

// Shows the dialog modal to hwnd, for one direction if setup->flags has MSF_INONLY or
// MSF_OUTONLY, else for both. 1 accepted, 0 cancelled (also when it cannot be shown).
int runSetupDialog(win::HWND hwnd, midiSetup_tag* setup);

} // namespace kxmidi
