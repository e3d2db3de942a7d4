// Writing entries that came from elsewhere as a settings file, with the editor's own writer.
#include "entry_writing.h"

#include "boxes.h"
#include "hidden_list.h"
#include "options.h"

#include "editor_state.h"
#include "entry_list.h"
#include "file_results.h"
#include "messages.h"
#include "settings_file.h"

#include <cctype>

using namespace orvialst;

bool endsWithOrv(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".orv";
}

int writeEntries(const std::vector<SettingEntry>& entries, const std::string& out) {
    if (!makeHiddenList()) return exitFailed;
    // Inserted last first, so the list runs in the order the entries first appeared.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        insertEntry(new SettingEntry(*it));
    int rc = exitOk;
    if (!setFilePath(out)) {
        rc = exitUsage;
    } else {
        editor.kindFilter = allKinds;
        const WriteResult result = writeSettingsFile();
        if (result == WriteResult::failed) {
            tellBox(textSaveFailed, captionError);
            rc = exitFailed;
        } else if (result == WriteResult::declined) {
            if (policy.overwriteDeclined)
                usageError("Die Ausgabedatei existiert bereits und bleibt unverändert; --force "
                           "überschreibt sie.");
            rc = exitFailed;
        }
    }
    closeList();
    return rc;
}
