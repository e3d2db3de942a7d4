// What differs between the input and the output side of device handling, as one table per
// direction, so that the automatic opening and the choice dialog are written once for both.
#pragma once

#include "kxmidi/midi_setup.h"

#include <win/mmsystem.h>

#include <optional>

namespace kxmidi {

struct DeviceDirection {
    win::UINT (*count)();
    // Copies the device's name into a buffer of MAXPNAMELEN bytes; the platform's result code.
    win::MMRESULT (*name)(win::UINT deviceId, char* name);
    win::MMRESULT (*open)(win::HANDLE* handle, win::UINT deviceId, win::DWORD callback,
                          win::DWORD instance, win::DWORD flags);
    win::MMRESULT (*close)(win::HANDLE handle);
    win::MMRESULT (*getId)(win::HANDLE handle, win::UINT* deviceId);
    // The whole name of the device's port, which tells it from the others.
    win::MMRESULT (*portName)(win::UINT deviceId, char* name, win::UINT size);

    // The caller's fields for this direction.
    win::HANDLE* midiSetup_tag::*handle;
    win::UINT midiSetup_tag::*device;
    win::DWORD midiSetup_tag::*callback;
    win::UINT callbackField; // MSF_INCALLBACK or MSF_OUTCALLBACK
    int callbackShift;       // where that two-bit field starts
    bool hasMapper;          // only outputs have the MIDI Mapper
};

extern const DeviceDirection inputDirection;
extern const DeviceDirection outputDirection;

// The open flags for midiInOpen/midiOutOpen: the callback kind of the record × 0x10000.
win::DWORD openFlags(const midiSetup_tag& setup, const DeviceDirection& direction);

// The value of the caller's handle variable; 0 when there is none.
win::HANDLE openHandle(const midiSetup_tag& setup, const DeviceDirection& direction);
void clearHandle(midiSetup_tag& setup, const DeviceDirection& direction);

// midiInOpen/midiOutOpen of deviceId into the caller's handle variable, with the record's
// callback and flags and instance 0.
win::MMRESULT openDevice(midiSetup_tag& setup, const DeviceDirection& direction,
                         win::UINT deviceId);

// A device id is a place in the device table, and places move when a port before it comes or
// goes (a program that offers a port starts). So the device midiSetup writes into a record is
// also kept by its port's name (and which of the ports of that name it is), per record and
// direction, and found again by that name when the record is next used.
void rememberDevice(const midiSetup_tag& setup, const DeviceDirection& direction,
                    win::UINT deviceId);
// Where the device midiSetup last wrote into the record as deviceId stands now: deviceId itself
// when it still stands there or the caller put an id of its own into the record; nullopt when
// the device is gone.
std::optional<win::UINT> currentDevice(const midiSetup_tag& setup, const DeviceDirection& direction,
                                       win::UINT deviceId);

} // namespace kxmidi
