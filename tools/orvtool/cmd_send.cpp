// orvtool send: the entries of a settings file to a MIDI device, as "Alles senden" sends them.
#include "boxes.h"
#include "commands.h"
#include "devices.h"
#include "editor_state.h"
#include "entry_list.h"
#include "gs_encoder.h"
#include "hidden_list.h"
#include "options.h"

#include <kxmidi/midi_setup.h>
#include <win/mmsystem.h>

#include <unistd.h>

#include <cstdio>

namespace {

const char* const helpSend =
    "Aufruf: orvtool send [--device NUMMER|NAME] [--kinds K,...] [--replace-duplicates] EIN.orv\n"
    "\n"
    "Sendet alle Einträge von EIN.orv wie \"Alles senden\" des Editors: erst alle System-\n"
    "Exclusive-Meldungen, dann alle Controller.\n"
    "  --device D     dieses Ausgabegerät (Nummer oder Name wie bei orvtool ports);\n"
    "                 Vorgabe: automatisch öffnen, die VAV-10 Karte zuerst.\n"
    "  --kinds K,...  nur diese Eintragsarten (100 bis 105).\n"
    "  --replace-duplicates  wie bei export.\n";

} // namespace

int sendCommand(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, {"--device", "--kinds", "--replace-duplicates"}, &o))
        return exitUsage;
    if (o.help) {
        std::fputs(helpSend, stdout);
        return exitOk;
    }
    if (o.files.size() != 1) {
        usageError("send erwartet eine Set-Up Datei (orvtool send --help).");
        return exitUsage;
    }
    win::UINT deviceId = 0;
    if (!o.device.empty() && !findDevice(o.device, &deviceId)) return exitUsage;
    if (!makeHiddenList()) return exitFailed;
    if (!readWholeList(o.files[0], o.kinds, "Midi-Daten senden")) {
        closeList();
        return exitFailed;
    }

    win::HMIDIIN noInput = 0;
    midiSetup_tag setup{};
    setup.phIn = &noInput;
    setup.phOut = &editor.midiOut;
    setup.outDevice = deviceId;
    setup.flags = o.device.empty() ? MSF_OUTONLY : (MSF_USEID | MSF_OUTONLY);
    midiSetup(editor.mainWindow, &setup);
    if (!editor.midiOut) {
        usageError("Es konnte kein MIDI-Ausgabegerät geöffnet werden.");
        closeList();
        return exitFailed;
    }

    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    if (terminal)
        std::fprintf(stderr, "Sende %s an Gerät %u ... ", o.files[0].c_str(), setup.outDevice);
    const int boxesBefore = policy.shown;
    setDestination(toDevice);
    setMessageSelection(bothMessages);
    encodeEntries(editor.entryList);
    const bool sendErrors = policy.shown != boxesBefore; // KXMIDI tells every failed message
    if (terminal && !sendErrors) std::fputs("fertig.\n", stderr);

    setup.flags = MSF_CLOSE | MSF_OUTONLY;
    midiSetup(editor.mainWindow, &setup);
    closeList();
    return sendErrors ? exitFailed : exitOk;
}
