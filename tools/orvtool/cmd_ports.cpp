// orvtool ports: the MIDI devices with their numbers and whole names.
#include "commands.h"
#include "devices.h"
#include "help_texts.h"
#include "options.h"
#include "program_state.h"
#include "texts.h"

#include <cstdio>

namespace orvtool {

int portsCommand(int argc, char** argv) {
    Options& o = program.options;
    if (!parseOptions(argc, argv, {"--inputs"}, &o)) return exitUsage;
    if (o.help) {
        std::fputs(helpPorts, stdout);
        return exitOk;
    }
    if (!o.files.empty()) {
        usageError(textTakes("ports", takesNoFiles));
        return exitUsage;
    }
    const std::vector<DeviceEntry> devices = listDevices(o.inputs);
    if (devices.empty()) {
        usageError(textNoDevices(o.inputs));
        return exitFailed;
    }
    for (const DeviceEntry& d : devices)
        std::printf("%u\t%s\n", d.id, d.name.c_str());
    return exitOk;
}

} // namespace orvtool
