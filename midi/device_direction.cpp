// The input and output sides of device handling: names, open flags and handles.
#include "device_direction.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace kxmidi {

namespace {

win::MMRESULT inputName(win::UINT deviceId, char* name) {
    win::MIDIINCAPS caps;
    const win::MMRESULT result = win::midiInGetDevCaps(deviceId, &caps, sizeof caps);
    if (result == win::MMSYSERR_NOERROR) {
        std::memcpy(name, caps.szPname, win::MAXPNAMELEN);
        name[win::MAXPNAMELEN - 1] = '\0';
    }
    return result;
}

win::MMRESULT outputName(win::UINT deviceId, char* name) {
    win::MIDIOUTCAPS caps;
    const win::MMRESULT result = win::midiOutGetDevCaps(deviceId, &caps, sizeof caps);
    if (result == win::MMSYSERR_NOERROR) {
        std::memcpy(name, caps.szPname, win::MAXPNAMELEN);
        name[win::MAXPNAMELEN - 1] = '\0';
    }
    return result;
}

struct Remembered {
    win::UINT deviceId = 0;
    std::string name;
    int sameNamedBefore = 0; // the how-manieth port of that name it is
};

using RecordSide = std::pair<const midiSetup_tag*, const DeviceDirection*>;

std::map<RecordSide, Remembered>& remembered() {
    static std::map<RecordSide, Remembered> devices;
    return devices;
}

std::optional<std::string> portNameOf(const DeviceDirection& direction, win::UINT deviceId) {
    char name[256] = {};
    if (direction.portName(deviceId, name, sizeof name) != win::MMSYSERR_NOERROR)
        return std::nullopt;
    return std::string(name);
}

int sameNamedBefore(const DeviceDirection& direction, win::UINT deviceId, const std::string& name) {
    int n = 0;
    for (win::UINT id = 0; id < deviceId; ++id)
        if (portNameOf(direction, id) == name) ++n;
    return n;
}

} // namespace

const DeviceDirection inputDirection{
    .count = win::midiInGetNumDevs,
    .name = inputName,
    .open = win::midiInOpen,
    .close = win::midiInClose,
    .getId = win::midiInGetID,
    .portName = win::midiInGetPortName,
    .handle = &midiSetup_tag::phIn,
    .device = &midiSetup_tag::inDevice,
    .callback = &midiSetup_tag::inCallback,
    .callbackField = MSF_INCALLBACK,
    .callbackShift = 4,
    .hasMapper = false,
};

const DeviceDirection outputDirection{
    .count = win::midiOutGetNumDevs,
    .name = outputName,
    .open = win::midiOutOpen,
    .close = win::midiOutClose,
    .getId = win::midiOutGetID,
    .portName = win::midiOutGetPortName,
    .handle = &midiSetup_tag::phOut,
    .device = &midiSetup_tag::outDevice,
    .callback = &midiSetup_tag::outCallback,
    .callbackField = MSF_OUTCALLBACK,
    .callbackShift = 6,
    .hasMapper = true,
};

win::DWORD openFlags(const midiSetup_tag& setup, const DeviceDirection& direction) {
    const win::DWORD kind = (setup.flags & direction.callbackField) >> direction.callbackShift;
    return kind * 0x10000;
}

win::HANDLE openHandle(const midiSetup_tag& setup, const DeviceDirection& direction) {
    const win::HANDLE* variable = setup.*direction.handle;
    return variable != nullptr ? *variable : 0;
}

void clearHandle(midiSetup_tag& setup, const DeviceDirection& direction) {
    if (win::HANDLE* variable = setup.*direction.handle) *variable = 0;
}

win::MMRESULT openDevice(midiSetup_tag& setup, const DeviceDirection& direction,
                         win::UINT deviceId) {
    return direction.open(setup.*direction.handle, deviceId, setup.*direction.callback, 0,
                          openFlags(setup, direction));
}

void rememberDevice(const midiSetup_tag& setup, const DeviceDirection& direction,
                    win::UINT deviceId) {
    const RecordSide side{&setup, &direction};
    // No device and the mapper have ids of their own that never move.
    const bool fixedId =
        deviceId == MS_NODEVICE || (direction.hasMapper && deviceId == win::MIDI_MAPPER);
    const std::optional<std::string> name =
        fixedId ? std::nullopt : portNameOf(direction, deviceId);
    if (!name) {
        remembered().erase(side);
        return;
    }
    remembered()[side] = {deviceId, *name, sameNamedBefore(direction, deviceId, *name)};
}

std::optional<win::UINT> currentDevice(const midiSetup_tag& setup, const DeviceDirection& direction,
                                       win::UINT deviceId) {
    const auto it = remembered().find({&setup, &direction});
    if (it == remembered().end() || it->second.deviceId != deviceId) return deviceId;
    const Remembered& device = it->second;
    if (portNameOf(direction, deviceId) == device.name &&
        sameNamedBefore(direction, deviceId, device.name) == device.sameNamedBefore)
        return deviceId;
    // Counted anew: the table the id came from is not the one that stands now.
    const win::UINT count = direction.count();
    int seen = 0;
    for (win::UINT id = 0; id < count; ++id)
        if (portNameOf(direction, id) == device.name && seen++ == device.sameNamedBefore) return id;
    return std::nullopt;
}

} // namespace kxmidi
