// Writing entries that came from elsewhere as a settings file, with the writer the editor uses.
#include "entry_writing.h"
#include "program_state.h"

#include "boxes.h"
#include "hidden_list.h"
#include "options.h"
#include "std_output.h"

#include "file_results.h"
#include "file_texts.h"
#include "list_files.h"

#include <cerrno>

using namespace orvgs;

namespace orvtool {

int writeEntries(const std::vector<SettingEntry>& entries, const std::string& out) {
    if (!makeHiddenList()) return exitFailed;
    // Inserted last first, so the list runs in the order the entries first appeared.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        insertEntry(new SettingEntry(*it));
    int rc = exitOk;
    StandardOutput standardOutput;
    const bool toStandardOutput = out == "-";
    if (toStandardOutput && !standardOutput.make(".orv")) {
        rc = exitFailed;
    } else if (!setFilePath(toStandardOutput ? standardOutput.name() : out)) {
        rc = exitUsage;
    } else {
        program.list.kinds = allKinds;
        rc = toldWrite(writeSettingsTo(program.list.filePath, program.list.entries,
                                       program.list.kinds, confirmOverwrite),
                       out);
        if (rc == exitOk && toStandardOutput && !standardOutput.copyOut()) rc = exitFailed;
    }
    closeList();
    return rc;
}

} // namespace orvtool
