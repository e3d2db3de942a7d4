// orvtool ports: the MIDI devices with their numbers and whole names.
#include "commands.h"
#include "devices.h"
#include "options.h"
#include "program_state.h"

#include <cstdio>

namespace orvtool {

namespace {

const char* const helpPorts =
    "Aufruf: orvtool ports [--inputs]\n"
    "\n"
    "Gibt je MIDI-Ausgabegerät eine Zeile aus: Nummer, Tabulator, ganzer Name. Der MIDI Mapper\n"
    "erscheint als 65535, wenn er verfügbar ist; sein virtueller Port heißt wie das Programm.\n"
    "  --inputs       die Eingabegeräte statt der Ausgabegeräte (für orvtool receive).\n"
    "Gibt es kein Gerät, weil weder ein JACK-Server noch der ALSA-Sequencer läuft, sagt orvtool\n"
    "das auf der Fehlerausgabe und endet mit 1.\n";

} // namespace

int portsCommand(int argc, char** argv) {
    Options& o = program.options;
    if (!parseOptions(argc, argv, {"--inputs"}, &o)) return exitUsage;
    if (o.help) {
        std::fputs(helpPorts, stdout);
        return exitOk;
    }
    if (!o.files.empty()) {
        usageError("ports erwartet keine Dateien.");
        return exitUsage;
    }
    const std::vector<DeviceEntry> devices = listDevices(o.inputs);
    if (devices.empty()) {
        usageError(o.inputs ? "Es gibt kein MIDI-Eingabegerät: läuft ein JACK-Server oder der "
                              "ALSA-Sequencer?"
                            : "Es gibt kein MIDI-Ausgabegerät: läuft ein JACK-Server oder der "
                              "ALSA-Sequencer?");
        return exitFailed;
    }
    for (const DeviceEntry& d : devices)
        std::printf("%u\t%s\n", d.id, d.name.c_str());
    return exitOk;
}

} // namespace orvtool
