// The settings file's reader and the writers, on whatever list the caller keeps.
#include "list_files.h"

#include "entry_ranges.h"
#include "export_bytes.h"
#include "file_texts.h"
#include "replacing_file.h"
#include "settings_records.h"

#include <win/bwcc.h>
#include <win/files.h>
#include <win/user.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace orvialst {

namespace {

void tellSkipped(int skipped) {
    if (skipped == 0) return;
    const std::string text =
        skipped == 1 ? std::string(textSkippedOne) : std::to_string(skipped) + textSkippedMany;
    win::BWCCMessageBox(win::GetFocus(), text.c_str(), captionOpen,
                        win::MB_OK | win::MB_ICONEXCLAMATION);
}

// Writes the body into a new file in place of path; the file is committed only when everything
// before it went well.
template <typename Body> WriteResult writeReplacing(const char* path, Body body) {
    ReplacingFile out(path);
    WriteResult stopped;
    if (!beginWrite(out, &stopped)) return stopped;
    const bool ok = body(out.file());
    return ok && out.commit() ? WriteResult::written : WriteResult::failed;
}

} // namespace

SettingEntry* findEqualIn(SettingEntry* list, const SettingEntry& entry) {
    for (SettingEntry* e = list; e != nullptr; e = e->next) {
        if (equalEntries(*e, entry)) return e;
    }
    return nullptr;
}

void takeEntries(const std::vector<SettingEntry>& entries, std::uint8_t kinds, EntryTarget& into) {
    enum { notAsked, replace, keep } duplicates = notAsked;
    int skipped = 0;
    for (const SettingEntry& read : entries) {
        if (!kindInSelection(read.kind, kinds)) continue; // also every kind outside 100..105
        if (!entryLoadable(read)) {
            ++skipped;
            continue;
        }
        auto entry = std::make_unique<SettingEntry>(read);
        entry->next = nullptr;
        if (SettingEntry* listed = into.findEqual(*entry)) {
            if (duplicates == notAsked)
                duplicates = win::BWCCMessageBox(win::GetFocus(), textDuplicate, captionDuplicate,
                                                 win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES
                                 ? replace
                                 : keep;
            if (duplicates == keep) continue;
            into.remove(listed);
        }
        into.insert(entry.release());
    }
    tellSkipped(skipped);
}

int readSettingsInto(const char* path, std::uint8_t kinds, EntryTarget& into,
                     const BeforeTaking& beforeTaking) {
    std::FILE* f = win::dosOpen(path, "rb");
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
    takeEntries(records, kinds, into);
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

WriteResult writeSettingsTo(const char* path, const SettingEntry* list, std::uint8_t kinds) {
    return writeReplacing(path, [&](std::FILE* f) { return writeSettingsRecords(f, list, kinds); });
}

WriteResult writeMidiFileTo(const char* path, const SettingEntry* list, const Selection& what) {
    return writeReplacing(path, [&](std::FILE* f) { return writeMidiFileBytes(f, list, what); });
}

WriteResult writeSysexFileTo(const char* path, const SettingEntry* list, std::uint8_t kinds) {
    return writeReplacing(path, [&](std::FILE* f) {
        writeSysexBytes(f, list, kinds);
        return true;
    });
}

} // namespace orvialst
