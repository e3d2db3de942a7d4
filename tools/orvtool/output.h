// Opening the output device for orvtool send, and making sure someone listens on the mapper's
// virtual port before anything is sent to it.
#pragma once

#include "options.h"

#include <kxmidi/midi_setup.h>

namespace orvtool {

// Opens the device --device names (without one, the library's automatic choice, the card
// first) into *out. On the MIDI Mapper's virtual port it waits up to --wait seconds for a
// connection. exitOk, or the exit code after telling why; nothing is left open then.
int openOutput(const Options& o, win::HWND owner, win::HMIDIOUT* out, midiSetup_tag* setup);

void closeOutput(win::HWND owner, midiSetup_tag* setup);

} // namespace orvtool
