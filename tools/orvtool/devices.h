// The MIDI devices as orvtool shows them and lets them be chosen: by number, by the whole port
// name, or by a part of it that fits one device only.
#pragma once

#include <win/mmsystem.h>

#include <string>
#include <vector>

namespace orvtool {

struct DeviceEntry {
    win::UINT id;
    std::string name; // the whole port name, not the 31 bytes of the caps
};

// The output devices with the MIDI Mapper last when it is there, or the input devices.
std::vector<DeviceEntry> listDevices(bool input);

// The id --device names. exitOk, or after telling why exitFailed (no such device) or exitUsage
// (a part of a name that fits several).
int findDevice(const std::string& device, bool input, win::UINT* id);

} // namespace orvtool
