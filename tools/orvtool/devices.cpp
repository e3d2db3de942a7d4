// Output devices by number or by name.
#include "devices.h"

#include "options.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

bool findDevice(const std::string& device, win::UINT* id) {
    const bool number = !device.empty() && device.size() <= 5 &&
                        std::all_of(device.begin(), device.end(), [](char c) {
                            return std::isdigit(static_cast<unsigned char>(c));
                        });
    // Ids are 16 bits wide: a larger number names no device rather than wrapping round.
    if (number && std::atol(device.c_str()) <= 0xFFFF) {
        *id = static_cast<win::UINT>(std::atol(device.c_str()));
        return true;
    }
    const win::UINT n = win::midiOutGetNumDevs();
    for (win::UINT i = 0; i < n; ++i) {
        win::MIDIOUTCAPS caps;
        if (win::midiOutGetDevCaps(i, &caps, sizeof caps) == win::MMSYSERR_NOERROR &&
            device == caps.szPname) {
            *id = i;
            return true;
        }
    }
    usageError("Kein MIDI-Ausgabegerät heißt \"" + device + "\" (orvtool ports).");
    return false;
}
