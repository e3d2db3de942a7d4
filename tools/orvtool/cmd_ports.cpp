// orvtool ports: the MIDI output devices with their numbers.
#include "commands.h"
#include "options.h"

#include <win/mmsystem.h>

#include <cstdio>

namespace {

const char* const helpPorts = "Aufruf: orvtool ports\n"
                              "\n"
                              "Gibt je MIDI-Ausgabegerät eine Zeile aus: Nummer, Tabulator, Name.\n"
                              "Der MIDI Mapper erscheint als 65535, wenn er verfügbar ist.\n";

} // namespace

int portsCommand(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, {}, &o)) return exitUsage;
    if (o.help) {
        std::fputs(helpPorts, stdout);
        return exitOk;
    }
    if (!o.files.empty()) {
        usageError("ports erwartet keine Dateien.");
        return exitUsage;
    }
    const win::UINT n = win::midiOutGetNumDevs();
    for (win::UINT id = 0; id < n; ++id) {
        win::MIDIOUTCAPS caps;
        const bool ok = win::midiOutGetDevCaps(id, &caps, sizeof caps) == win::MMSYSERR_NOERROR;
        std::printf("%u\t%s\n", id, ok ? caps.szPname : "Unbekannter/defekter Treiber");
    }
    win::MIDIOUTCAPS mapper;
    if (win::midiOutGetDevCaps(win::MIDI_MAPPER, &mapper, sizeof mapper) == win::MMSYSERR_NOERROR)
        std::printf("%u\t%s\n", static_cast<unsigned>(win::MIDI_MAPPER), mapper.szPname);
    return exitOk;
}
