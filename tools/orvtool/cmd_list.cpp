// orvtool list: the entries of a settings file as the editor's list shows them.
#include "commands.h"
#include "help_texts.h"
#include "hidden_list.h"
#include "options.h"
#include "program_state.h"
#include "texts.h"

#include <win/user.h>

#include <cstdio>

using namespace orvgs;

namespace orvtool {

int listCommand(int argc, char** argv) {
    Options& o = program.options;
    if (!parseOptions(argc, argv, {"--kinds", "--replace-duplicates", "--partial"}, &o))
        return exitUsage;
    if (o.help) {
        std::fputs(helpList, stdout);
        return exitOk;
    }
    if (o.files.size() != 1) {
        usageError(textCommandTakes("list", takesSettings));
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
