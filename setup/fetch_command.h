// "Vom Gerät holen": the device is asked for every value an entry can hold, and what it answers
// joins the list as a read file's entries do.
#pragma once

#include <kxmidi/midi_setup.h>

#include <win/types.h>

#include <initializer_list>

namespace orvialst {

// How long each request waits for its answer: 2 s in the program; tests wait less.
unsigned& fetchTimeoutMs();

// outputSetup is the editor's record (phOut at editor.midiOut); with outputShared the keyboard
// holds the output open and it is used as it is, else it is opened before and closed after. An
// input is opened for the answers and closed after. busy: the windows that take no input while
// the device is asked (the main window, an open dialog, the keyboard); 0 may stand among them.
// The list changes only when some request was answered and the user did not stop the asking.
void fetchFromDevice(midiSetup_tag& outputSetup, bool outputShared,
                     std::initializer_list<win::HWND> busy);

} // namespace orvialst
