// Choosing a MIDI output device from the command line.
#pragma once

#include <win/mmsystem.h>

#include <string>

// The output id for --device: a number as given, or the id whose name is exactly NAME; false
// (after telling why) if no device has that name.
bool findDevice(const std::string& device, win::UINT* id);
