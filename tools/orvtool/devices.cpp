// Output and input devices by number or by name.
#include "devices.h"

#include "options.h"
#include "texts.h"

#include <win/kernel.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace orvtool {

namespace {

std::string folded(const std::string& text) {
    std::string copy = text;
    win::AnsiLower(copy.data());
    return copy;
}

std::string wholeName(bool input, win::UINT id) {
    char name[256] = {};
    const win::MMRESULT r = input ? win::midiInGetPortName(id, name, sizeof name)
                                  : win::midiOutGetPortName(id, name, sizeof name);
    return r == win::MMSYSERR_NOERROR ? name : textBrokenDriver;
}

} // namespace

std::vector<DeviceEntry> listDevices(bool input) {
    std::vector<DeviceEntry> devices;
    const win::UINT n = input ? win::midiInGetNumDevs() : win::midiOutGetNumDevs();
    for (win::UINT id = 0; id < n; ++id)
        devices.push_back({id, wholeName(input, id)});
    win::MIDIOUTCAPS mapper;
    if (!input &&
        win::midiOutGetDevCaps(win::MIDI_MAPPER, &mapper, sizeof mapper) == win::MMSYSERR_NOERROR)
        devices.push_back({win::MIDI_MAPPER, mapper.szPname});
    return devices;
}

int findDevice(const std::string& device, bool input, win::UINT* id) {
    const std::vector<DeviceEntry> devices = listDevices(input);
    const bool number = std::all_of(device.begin(), device.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    if (number) {
        // Ids are 16 bits wide: a larger number names no device rather than wrapping round.
        const unsigned long wanted =
            device.size() <= 5 ? std::strtoul(device.c_str(), nullptr, 10) : 0x10000;
        for (const DeviceEntry& d : devices) {
            if (d.id == wanted) {
                *id = d.id;
                return exitOk;
            }
        }
        usageError(textNoDeviceNumbered(input, device));
        return exitFailed;
    }
    for (const DeviceEntry& d : devices) {
        if (d.name == device) {
            *id = d.id;
            return exitOk;
        }
    }
    const std::string part = folded(device);
    std::vector<DeviceEntry> fitting;
    for (const DeviceEntry& d : devices)
        if (folded(d.name).find(part) != std::string::npos) fitting.push_back(d);
    if (fitting.size() == 1) {
        *id = fitting[0].id;
        return exitOk;
    }
    if (fitting.empty()) {
        usageError(textNoDeviceNamed(input, device));
        return exitFailed;
    }
    std::string names;
    for (const DeviceEntry& d : fitting)
        names += (names.empty() ? "" : ", ") + std::to_string(d.id) + " \"" + d.name + "\"";
    usageError(textSeveralDevices(device, names));
    return exitUsage;
}

} // namespace orvtool
