// Everything the library offers, one header per area.
#pragma once

#include "kxmidi/midi_input.h"
#include "kxmidi/midi_output.h"
#include "kxmidi/midi_setup.h"
