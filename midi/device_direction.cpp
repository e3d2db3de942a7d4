// The input and output sides of device handling: names, open flags and handles.
#include "device_direction.h"

#include <cstring>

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

} // namespace

const DeviceDirection inputDirection{
    .count = win::midiInGetNumDevs,
    .name = inputName,
    .open = win::midiInOpen,
    .close = win::midiInClose,
    .getId = win::midiInGetID,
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

} // namespace kxmidi
