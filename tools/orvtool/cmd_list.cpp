// orvtool list: the entries of a settings file as the editor's list shows them.
#include "commands.h"
#include "hidden_list.h"
#include "options.h"
#include "program_state.h"

#include <win/user.h>

#include <cstdio>

using namespace orvialst;

namespace orvtool {

namespace {

const char* const helpList = "Aufruf: orvtool list [--kinds K,...] [--replace-duplicates] "
                             "[--partial] EIN.orv\n"
                             "\n"
                             "Gibt je Eintrag eine Zeile aus, wie die Liste des Editors sie zeigt\n"
                             "(mit Tabulatoren) und in ihrer Reihenfolge. EIN.orv - liest\n"
                             "die Standardeingabe.\n"
                             "  --kinds K,...  nur diese Eintragsarten (100 bis 105).\n"
                             "  --replace-duplicates  wie bei export.\n"
                             "  --partial      wie bei export.\n";

} // namespace

int listCommand(int argc, char** argv) {
    Options& o = program.options;
    if (!parseOptions(argc, argv, {"--kinds", "--replace-duplicates", "--partial"}, &o))
        return exitUsage;
    if (o.help) {
        std::fputs(helpList, stdout);
        return exitOk;
    }
    if (o.files.size() != 1) {
        usageError("list erwartet eine Set-Up Datei (orvtool list --help).");
        return exitUsage;
    }
    if (!makeHiddenList()) return exitFailed;
    int rc = exitOk;
    if (readInput(o.files[0], o.kinds)) {
        const auto rows = win::SendMessage(program.list.listBox, win::LB_GETCOUNT, 0, 0);
        for (win::LRESULT i = 0; i < rows; ++i) {
            char text[256] = {};
            win::SendMessage(program.list.listBox, win::LB_GETTEXT, static_cast<win::WPARAM>(i),
                             reinterpret_cast<win::LPARAM>(text));
            std::printf("%s\n", text);
        }
    } else {
        rc = exitFailed;
    }
    closeList();
    return rc;
}

} // namespace orvtool
