// Orvial Set-Up: start, message loop, end.
#include "file_commands.h"
#include "instance.h"
#include "main_window.h"

#include <win/user.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace orvialst {
namespace {

const char* const helpText =
    "Aufruf: orvialst [--] [DATEI]\n"
    "\n"
    "Orvial Set-Up: Klangeinstellungen für die VAV-10 Soundkarte bearbeiten und senden.\n"
    "DATEI ist eine Set-Up Datei (.orv), die beim Start in die Liste gelesen wird.\n"
    "\n"
    "  --help     diese Hilfe zeigen\n"
    "  --version  die Version zeigen\n"
    "  --         was folgt, ist der Dateiname, auch wenn er mit - beginnt\n";

} // namespace
} // namespace orvialst

int main(int argc, char** argv) {
    // The system's reasons (strerror) in the user's language and characters, umlauts included.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    // Only the first argument can be an option, so every other command line names a file as it
    // always did.
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(orvialst::helpText, stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("orvialst (Orvial Set-Up) " ORVIAL_VERSION "\n", stdout);
        return 0;
    }
    const std::string commandLine = orvialst::startupCommandLine(argc, argv);
    if (!orvialst::createMainWindow(orvialst::programInstance(), win::SW_SHOW)) return 1;
    orvialst::readStartupFile(commandLine);
    win::MSG msg;
    while (win::GetMessage(&msg, 0, 0, 0)) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
