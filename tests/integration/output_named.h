// The id of the MIDI output device with that name, as the programs count the devices.
#pragma once

#include <win/mmsystem.h>

#include <optional>
#include <string>

namespace orvtest {

inline std::optional<win::UINT> outputNamed(const std::string& name) {
    const win::UINT n = win::midiOutGetNumDevs();
    for (win::UINT id = 0; id < n; ++id) {
        win::MIDIOUTCAPS caps;
        if (win::midiOutGetDevCaps(id, &caps, sizeof caps) == 0 && name == caps.szPname) return id;
    }
    return std::nullopt;
}

} // namespace orvtest
