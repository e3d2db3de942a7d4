// orvtool: the setup editor's file work without its window, for scripts and machines without a
// screen. It runs the reader and writers of the GS library the editor runs, on a list of its own,
// so what it writes is byte for byte what the editor saves for the same list and choices.
#include "boxes.h"
#include "commands.h"
#include "help_texts.h"
#include "options.h"
#include "program_state.h"
#include "texts.h"

#include <win/console.h>
#include <win/files.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace orvtool {

ProgramState program;

namespace {

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
};

const Command commands[] = {
    {"export", exportCommand}, {"list", listCommand},       {"send", sendCommand},
    {"ports", portsCommand},   {"decode", decodeCommand},   {"import", importCommand},
    {"fetch", fetchCommand},   {"receive", receiveCommand}, {"render", renderCommand},
};

} // namespace

// One command of orvtool, run to its exit code.
int run(int argc, char** argv) {
    // The tool runs on the platform's headless back-end: no toolkit, no screen needed.
    win::setMessageBoxHandler(answerBox);
    // The shell hands over host names: "LIED.orv" is not the "lied.orv" beside it.
    win::setNameMatching(win::NameMatching::exact);
    // The reasons the system gives (strerror) in the user's language, where it has them, and in
    // its characters: under the C character type their umlauts would come out as "?".
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");

    if (argc < 2) {
        std::fputs(helpMain, stderr);
        return exitUsage;
    }
    const std::string command = argv[1];
    int rc = exitUsage;
    const Command* chosen = nullptr;
    for (const Command& c : commands)
        if (command == c.name) chosen = &c;
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(helpMain, stdout);
        rc = exitOk;
    } else if (command == "--version") {
        std::fputs("orvtool (Orvial) " ORVIAL_VERSION "\n", stdout);
        rc = exitOk;
    } else if (chosen) {
        rc = chosen->run(argc - 2, argv + 2);
    } else {
        usageError(textUnknownCommand(command));
    }
    // Output that never arrived (a full disk, a closed pipe) is a failure like any other.
    const bool flushed = std::fflush(stdout) == 0;
    const int why = errno;
    if (!flushed || std::ferror(stdout)) {
        std::fprintf(stderr, textStandardOutputFailed, flushed ? "" : ": ",
                     flushed ? "" : std::strerror(why));
        if (rc == exitOk) rc = exitFailed;
    }
    win::setMessageBoxHandler(nullptr);
    return rc;
}

} // namespace orvtool

int main(int argc, char** argv) {
    return orvtool::run(argc, argv);
}
