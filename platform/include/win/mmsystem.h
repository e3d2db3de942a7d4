// MMSYSTEM: MIDI output and input devices.
#pragma once

#include "win/types.h"

namespace win {

using MMRESULT = UINT;

constexpr UINT MIDI_MAPPER = 0xFFFF;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_NOTENABLED = 3;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_BADERRNUM = 9;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;
constexpr MMRESULT MIDIERR_NOMAP = 66;
constexpr MMRESULT MIDIERR_NOTREADY = 67;
constexpr MMRESULT MIDIERR_NODEVICE = 68;
constexpr MMRESULT MIDIERR_INVALIDSETUP = 69;

constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_WINDOW = 0x00010000;
constexpr DWORD CALLBACK_TASK = 0x00020000;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;

constexpr int MAXPNAMELEN = 32;

// Not in MMSYSTEM: the longest message an input hands over, F0H and F7H included (1 MiB). A
// longer System Exclusive message is dropped whole and only its size kept (midiInGetDropped).
constexpr DWORD MIDI_MAXINPUTMESSAGE = 1024 * 1024;

struct MIDIOUTCAPS {
    UINT wMid = 0;
    UINT wPid = 0;
    UINT vDriverVersion = 0;
    char szPname[MAXPNAMELEN] = {};
    UINT wTechnology = 0;
    UINT wVoices = 0;
    UINT wNotes = 0;
    UINT wChannelMask = 0;
    DWORD dwSupport = 0;
};

struct MIDIINCAPS {
    UINT wMid = 0;
    UINT wPid = 0;
    UINT vDriverVersion = 0;
    char szPname[MAXPNAMELEN] = {};
};

constexpr DWORD MHDR_DONE = 0x00000001;
constexpr DWORD MHDR_PREPARED = 0x00000002;
constexpr DWORD MHDR_INQUEUE = 0x00000004;

struct MIDIHDR {
    LPSTR lpData = nullptr;
    DWORD dwBufferLength = 0;
    DWORD dwBytesRecorded = 0;
    DWORD dwUser = 0;
    DWORD dwFlags = 0;
    MIDIHDR* lpNext = nullptr;
    DWORD reserved = 0;
};

UINT midiOutGetNumDevs();
// szPname: the port's name without ALSA's numeric address, cut to 31 bytes before a character
// that would not fit; MIDI_MAPPER is "MIDI Mapper".
MMRESULT midiOutGetDevCaps(UINT deviceId, MIDIOUTCAPS* caps, UINT size);
// MIDI_MAPPER opens a virtual output port named after the program, for any synthesizer to connect
// to. Callbacks are not made (departure: MOM_DONE and the like never arrive).
MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD callback, DWORD instance, DWORD flags);
MMRESULT midiOutClose(HMIDIOUT handle);
MMRESULT midiOutGetID(HMIDIOUT handle, UINT* deviceId);
// Waits, sleeping, while the cable is still busy with earlier bytes.
MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
MMRESULT midiOutPrepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size);
MMRESULT midiOutLongMsg(HMIDIOUT handle, MIDIHDR* header, UINT size);
// MIDIERR_STILLPLAYING until the block would have left a 31 250-baud cable (plus the
// configured pause after System Exclusive); each such answer first sleeps a short slice.
MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size);
MMRESULT midiOutGetErrorText(MMRESULT error, LPSTR text, UINT size);
// Not in MMSYSTEM, whose 31-byte szPname cuts long port names: the port's whole name.
MMRESULT midiOutGetPortName(UINT deviceId, LPSTR text, UINT size);
// Not in MMSYSTEM: the mapper's virtual port's name and whether anything is connected to it.
MMRESULT midiOutGetVirtualPort(HMIDIOUT handle, LPSTR name, UINT size, BOOL* connected);
// Not in MMSYSTEM: waits up to milliseconds until something is connected to the mapper's
// virtual port, woken by the connection where the transport tells of it; the other MIDI
// functions wait meanwhile. Any other port answers MMSYSERR_NOTSUPPORTED.
MMRESULT midiOutWaitVirtualPort(HMIDIOUT handle, DWORD milliseconds, BOOL* connected);
// Not in MMSYSTEM: a number no other open in this process gets, so that a handle value given
// out again after a close can be told from the open it was before.
MMRESULT midiOutGetSerial(HMIDIOUT handle, DWORD* serial);
// Not in MMSYSTEM: lists the output devices on a thread of their own, for the first
// midiOutGetNumDevs to come, which waits for it. A program that looks for its device right
// after it started gets the list made while its window was being made. The listing reads the
// environment on that thread: call it once the program no longer changes its environment, and
// count before the program can end (the libraries the listing loads are torn down at exit).
void midiOutLookAhead();

UINT midiInGetNumDevs();
MMRESULT midiInGetDevCaps(UINT deviceId, MIDIINCAPS* caps, UINT size);
MMRESULT midiInOpen(HMIDIIN* handle, UINT deviceId, DWORD callback, DWORD instance, DWORD flags);
MMRESULT midiInClose(HMIDIIN handle);
MMRESULT midiInGetID(HMIDIIN handle, UINT* deviceId);
MMRESULT midiInGetErrorText(MMRESULT error, LPSTR text, UINT size);
// Not in MMSYSTEM, whose 31-byte szPname cuts long port names: the port's whole name.
MMRESULT midiInGetPortName(UINT deviceId, LPSTR text, UINT size);
// Not in MMSYSTEM (no input callbacks here): takes the oldest whole message that arrived;
// MIDIERR_NODEVICE once none is left and the device has gone away. Sizes are DWORDs: a message
// may be longer than a UINT counts.
MMRESULT midiInGetMessage(HMIDIIN handle, BYTE* data, DWORD size, DWORD* length);
// Not in MMSYSTEM: the size of the oldest message dropped for being longer than
// MIDI_MAXINPUTMESSAGE, which is then forgotten; *size is 0 when none was dropped.
MMRESULT midiInGetDropped(HMIDIIN handle, DWORD* size);

} // namespace win
