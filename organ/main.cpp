// Orvial Orgel: starts the keyboard window and ends when it is closed. It writes nothing to
// its console unless asked for its help or version, so no console is ever shown.
#include "organ.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const helpText =
    "Aufruf: orvorgel\n"
    "\n"
    "Orvial Orgel: die Bildschirmtastatur von Orvial als eigenes Programm.\n"
    "Sie spielt auf dem MIDI-Ausgabegerät, das sie beim Start öffnet (die\n"
    "VAV-10 Karte zuerst), und endet, wenn ihr Fenster geschlossen wird.\n"
    "\n"
    "  --help     diese Hilfe zeigen\n"
    "  --version  die Version zeigen\n";

} // namespace

int main(int argc, char** argv, char**) {
    // Any other argument is ignored, as it always was; "--" ends the options.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(helpText, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("orvorgel (Orvial Orgel) " ORVIAL_VERSION "\n", stdout);
            return 0;
        }
    }
    orvorgel::registerProgramIcon(orvorgel::programInstance());
    return orvorgel::runOrgan();
}
