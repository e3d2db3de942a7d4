// The settings file: its reader, which takes a file into the list, and its writer.
#include "settings_file.h"

#include "editor_state.h"
#include "entry_list.h"
#include "entry_ranges.h"
#include "messages.h"
#include "replacing_file.h"
#include "settings_records.h"

#include <win/bwcc.h>
#include <win/files.h>
#include <win/user.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace orvialst {

namespace {

void tellSkipped(int skipped) {
    if (skipped == 0) return;
    const std::string text =
        skipped == 1
            ? std::string(
                  "Ein Eintrag der Datei enthält ungültige Werte und wurde nicht übernommen.")
            : std::to_string(skipped) +
                  " Einträge der Datei enthalten ungültige Werte und wurden nicht übernommen.";
    win::BWCCMessageBox(win::GetFocus(), text.c_str(), captionOpen,
                        win::MB_OK | win::MB_ICONEXCLAMATION);
}

} // namespace

void takeIntoList(const std::vector<SettingEntry>& entries) {
    enum { notAsked, replace, keep } duplicates = notAsked;
    int skipped = 0;
    for (const SettingEntry& read : entries) {
        if (!kindIncluded(read.kind)) continue; // also every kind outside 100..105
        if (!entryLoadable(read)) {
            ++skipped;
            continue;
        }
        auto entry = std::make_unique<SettingEntry>(read);
        entry->next = nullptr;
        if (SettingEntry* listed = findEqual(entry.get())) {
            if (duplicates == notAsked)
                duplicates = win::BWCCMessageBox(win::GetFocus(), textDuplicate, captionDuplicate,
                                                 win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES
                                 ? replace
                                 : keep;
            if (duplicates == keep) continue;
            removeEntry(listed);
        }
        insertEntry(entry.release());
    }
    tellSkipped(skipped);
}

int readSettingsFile(const BeforeTaking& beforeTaking) {
    std::FILE* f = win::dosOpen(editor.filePath, "rb");
    if (!f) return 0;
    struct stat st;
    if (::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        win::BWCCMessageBox(win::GetFocus(), textIsDirectory, captionOpen,
                            win::MB_OK | win::MB_ICONEXCLAMATION);
        std::fclose(f);
        return 1;
    }

    // Read whole before the list is touched: what replaces the list must be there first.
    std::vector<SettingEntry> records;
    if (!readSettingsRecords(f, &records)) {
        win::BWCCMessageBox(win::GetFocus(), textNotOurFile, captionError,
                            win::MB_OK | win::MB_ICONEXCLAMATION);
        std::fclose(f);
        return 1;
    }

    std::fclose(f);
    if (beforeTaking) beforeTaking();
    takeIntoList(records);
    return 1;
}

bool beginWrite(ReplacingFile& out, WriteResult* result) {
    *result = WriteResult::declined;
    if (out.refused()) return false; // the user has been told why
    if (out.replaces() && win::BWCCMessageBox(win::GetFocus(), textFileExists, captionSave,
                                              win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
        return false;
    *result = WriteResult::failed;
    return out.open();
}

WriteResult writeSettingsFile() {
    ReplacingFile out(editor.filePath);
    WriteResult stopped;
    if (!beginWrite(out, &stopped)) return stopped;
    if (!writeSettingsRecords(out.file(), editor.entryList,
                              static_cast<std::uint8_t>(editor.kindFilter & allKinds)))
        return WriteResult::failed;
    return out.commit() ? WriteResult::written : WriteResult::failed;
}

} // namespace orvialst
