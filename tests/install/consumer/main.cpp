// A program of someone else's, built against the installed headers and libraries only: it asks
// for the MIDI devices and sends to none, and prints the box the library shows for that.
#include <kxmidi/kxmidi.h>
#include <win/console.h>
#include <win/mmsystem.h>

#include <cstdio>

int main() {
    win::setMessageBoxHandler([](win::HWND, const char* text, const char* caption, win::UINT) {
        std::printf("%s: %s\n", caption, text);
        return 1;
    });
    std::printf("Geräte: %u\n", win::midiOutGetNumDevs());
    const win::UINT sent = midiSend(0, 0, 0x90, 60, 100);
    signed char buffer[16];
    const win::UINT received = midiReceiveSX(0, 0, buffer, sizeof buffer);
    win::setMessageBoxHandler(nullptr);
    return sent == 0 && received == 0 ? 0 : 1;
}
