// orvtool receive: records what arrives on an input device into a file, through the library's
// input side, until the time is up or Ctrl+C.
#include "boxes.h"
#include "commands.h"
#include "devices.h"
#include "midi_bytes.h"
#include "options.h"

#include <kxmidi/midi_input.h>
#include <kxmidi/midi_setup.h>
#include <win/mmsystem.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

const char* const helpReceive =
    "Aufruf: orvtool receive [--device NUMMER|NAME] [--timeout S] [--all] [--force] AUS.syx\n"
    "\n"
    "Schreibt die System-Exclusive-Meldungen, die an einem MIDI-Eingabegerät ankommen, in die\n"
    "Datei AUS und gibt je Meldung eine Zeile mit ihren Bytes aus, bis S Sekunden um sind oder\n"
    "Strg+C gedrückt wird. Die Datei enthält danach nur vollständige Meldungen.\n"
    "  --device D     dieses Eingabegerät (wie bei orvtool ports --inputs); Vorgabe: Gerät 0.\n"
    "  --timeout S    nach S Sekunden aufhören; Vorgabe: erst bei Strg+C.\n"
    "  --all          alle Meldungen aufnehmen, nicht nur System Exclusive.\n"
    "  --force        eine vorhandene Datei AUS überschreiben.\n";

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

} // namespace

int receiveCommand(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, {"--device", "--timeout", "--all", "--force"}, &o))
        return exitUsage;
    if (o.help) {
        std::fputs(helpReceive, stdout);
        return exitOk;
    }
    if (o.files.size() != 1) {
        usageError("receive erwartet eine Ausgabedatei (orvtool receive --help).");
        return exitUsage;
    }
    const std::string& path = o.files[0];
    std::error_code ec;
    if (!policy.overwrite && std::filesystem::exists(path, ec)) {
        usageError("Die Ausgabedatei existiert bereits und bleibt unverändert; --force "
                   "überschreibt sie.");
        return exitFailed;
    }
    win::UINT deviceId = 0;
    if (!o.device.empty()) {
        if (int rc = findDevice(o.device, true, &deviceId)) return rc;
    } else if (win::midiInGetNumDevs() == 0) {
        usageError(
            "Es gibt kein MIDI-Eingabegerät (läuft ein JACK-Server oder der ALSA-Sequencer?).");
        return exitFailed;
    }

    win::HMIDIIN in = 0;
    win::HMIDIOUT noOutput = 0;
    midiSetup_tag setup{};
    setup.phIn = &in;
    setup.phOut = &noOutput;
    setup.inDevice = deviceId;
    setup.flags = MSF_USEID | MSF_INONLY;
    midiSetup(0, &setup);
    if (!in) {
        usageError("Das MIDI-Eingabegerät konnte nicht geöffnet werden.");
        return exitFailed;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        usageError("Die Datei " + path + " kann nicht geschrieben werden.");
        setup.flags = MSF_CLOSE | MSF_INONLY;
        midiSetup(0, &setup);
        return exitFailed;
    }

    // Ctrl+C only ends the loop, so the last message is written whole and the file closed.
    struct sigaction stop {};
    stop.sa_handler = requestStop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);

    char name[256] = {};
    win::midiInGetPortName(setup.inDevice, name, sizeof name);
    std::fprintf(stderr, "Empfange von Gerät %u \"%s\" (Strg+C beendet) ...\n", setup.inDevice,
                 name);
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(o.timeout);
    std::vector<signed char> buffer(4096);
    int recorded = 0;
    bool failed = false;
    const int boxesBefore = policy.shown;
    while (!stopRequested && (o.timeout < 0 || std::chrono::steady_clock::now() - start < limit)) {
        const win::UINT n =
            midiReceiveSX(0, in, buffer.data(), static_cast<win::UINT>(buffer.size()));
        if (policy.shown != boxesBefore) {
            failed = true; // the library told the device error
            break;
        }
        if (n > buffer.size()) {
            buffer.resize(n);
            continue;
        }
        if (n == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const MidiMessage message(buffer.begin(), buffer.begin() + n);
        if (!o.all && message[0] != 0xF0) continue;
        if (std::fwrite(message.data(), 1, message.size(), file) != message.size() ||
            std::fflush(file) != 0) {
            usageError("Die Datei " + path + " kann nicht geschrieben werden.");
            failed = true;
            break;
        }
        std::printf("%s\n", hexLine(message).c_str());
        std::fflush(stdout);
        ++recorded;
    }
    if (std::fclose(file) != 0) failed = true;
    setup.flags = MSF_CLOSE | MSF_INONLY;
    midiSetup(0, &setup);
    std::fprintf(stderr, "%d %s aufgenommen.\n", recorded, recorded == 1 ? "Meldung" : "Meldungen");
    return failed ? exitFailed : exitOk;
}
