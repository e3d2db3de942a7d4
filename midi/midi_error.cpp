// midiError: the box that tells an MMSYSTEM error code in German.
#include "kxmidi/midi_output.h"
#include "midi_texts.h"

#include <win/bwcc.h>
#include <win/mmsystem.h>
#include <win/user.h>

extern "C" {

int midiError(win::HWND hwnd, win::UINT error) {
    char text[256] = {};
    // One byte of the buffer stays free for the terminator, whatever the driver writes.
    if (win::midiOutGetErrorText(error, text, 255) != win::MMSYSERR_NOERROR) {
        return win::BWCCMessageBox(hwnd, kxmidi::unknownErrorText, kxmidi::errorCaption,
                                   win::MB_OK | win::MB_ICONEXCLAMATION);
    }
    text[255] = '\0';
    return win::BWCCMessageBox(hwnd, text, kxmidi::errorCaption,
                               win::MB_OK | win::MB_ICONEXCLAMATION);
}

} // extern "C"
