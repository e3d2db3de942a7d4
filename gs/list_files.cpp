// The settings file's reader and the writers, on whatever list the caller keeps.
#include "list_files.h"

#include "entry_ranges.h"
#include "export_bytes.h"
#include "file_texts.h"
#include "replacing_file.h"
#include "settings_records.h"

#include <win/files.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

namespace orvgs {

namespace {

// Writes the body into a new file in place of path; the file is committed only when everything
// before it went well.
template <typename Body>
WriteResult writeReplacing(const char* path, const ConfirmReplace& confirm, Body body) {
    ReplacingFile out(path);
    WriteResult result;
    if (!beginWrite(out, confirm, &result)) return result;
    errno = 0;
    const bool ok = body(out.file());
    if (ok && out.commit()) return result;
    result.code = WriteResult::failed;
    result.reason = errno;
    return result;
}

std::string formatted(const char* form, int a, int b = 0) {
    char text[256];
    std::snprintf(text, sizeof text, form, a, b);
    return text;
}

} // namespace

SettingEntry* findEqualIn(SettingEntry* list, const SettingEntry& entry) {
    for (SettingEntry* e = list; e != nullptr; e = e->next) {
        if (equalEntries(*e, entry)) return e;
    }
    return nullptr;
}

int takeEntries(const std::vector<SettingEntry>& entries, std::uint8_t kinds, EntryTarget& into) {
    enum { notAsked, replace, keep } duplicates = notAsked;
    int invalid = 0;
    for (const SettingEntry& read : entries) {
        if (read.kind < kindChannel || read.kind > kindChorus) {
            ++invalid; // no kind of this system: dropped whatever was chosen, but not in silence
            continue;
        }
        if (!kindInSelection(read.kind, kinds)) continue;
        if (!entryLoadable(read)) {
            ++invalid;
            continue;
        }
        auto entry = std::make_unique<SettingEntry>(read);
        entry->next = nullptr;
        if (SettingEntry* listed = into.findEqual(*entry)) {
            if (duplicates == notAsked) duplicates = into.replaceEqual() ? replace : keep;
            if (duplicates == keep) continue;
            into.remove(listed);
        }
        into.insert(entry.release());
    }
    return invalid;
}

ReadResult readSettingsInto(const char* path, std::uint8_t kinds, EntryTarget& into,
                            const BeforeTakingRead& beforeTaking) {
    ReadResult result;
    result.file = path;
    errno = 0;
    std::FILE* f = win::dosOpen(path, "rb");
    if (!f) {
        result.code = ReadResult::cannotOpen;
        result.reason = errno;
        return result;
    }
    struct stat st;
    if (::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        result.code = ReadResult::isDirectory;
        result.text = textIsDirectory;
        return result;
    }
    // Read whole before the list is touched: what replaces the list must be there first.
    std::vector<SettingEntry> records;
    int count = 0;
    const bool ours = readSettingsRecords(f, &records, &count);
    std::fclose(f);
    if (!ours) {
        result.code = ReadResult::notOurs;
        result.text = textNotOurFile;
        return result;
    }
    result.count = count;
    result.whole = static_cast<int>(records.size());
    if (beforeTaking && !beforeTaking(result)) {
        result.code = ReadResult::notTaken;
        return result;
    }
    result.invalid = takeEntries(records, kinds, into);
    return result;
}

std::string cutFileText(const ReadResult& read) {
    if (!read.cut()) return "";
    if (read.count == 1) return textCutOnlyOne;
    if (read.whole == 0) return formatted(textCutNone, read.count);
    if (read.whole == 1) return formatted(textCutOne, read.count);
    return formatted(textCutSome, read.count, read.whole);
}

std::string invalidEntriesText(int invalid) {
    if (invalid <= 0) return "";
    return invalid == 1 ? std::string(textSkippedOne) : std::to_string(invalid) + textSkippedMany;
}

std::string fileExistsText(const std::string& file) {
    const std::string text = textFileExists;
    const std::size_t question = text.find("\n\n");
    if (file.empty() || question == std::string::npos) return text;
    return text.substr(0, question) + "\n\n" + file + text.substr(question);
}

bool beginWrite(ReplacingFile& out, const ConfirmReplace& confirm, WriteResult* result) {
    *result = WriteResult{};
    result->file = out.hostName();
    result->code = WriteResult::declined;
    if (out.refused()) {
        result->refusal = out.refusal();
        return false;
    }
    if (out.replaces()) {
        if (!confirm || !confirm(out.hostName())) return false;
        result->replaced = true;
    }
    result->code = WriteResult::written;
    errno = 0;
    if (out.open()) return true;
    result->code = WriteResult::failed;
    result->reason = errno;
    return false;
}

WriteResult writeSettingsTo(const char* path, const SettingEntry* list, std::uint8_t kinds,
                            const ConfirmReplace& confirm) {
    return writeReplacing(path, confirm,
                          [&](std::FILE* f) { return writeSettingsRecords(f, list, kinds); });
}

WriteResult writeMidiFileTo(const char* path, const SettingEntry* list, const Selection& what,
                            const ConfirmReplace& confirm) {
    return writeReplacing(path, confirm,
                          [&](std::FILE* f) { return writeMidiFileBytes(f, list, what); });
}

WriteResult writeSysexFileTo(const char* path, const SettingEntry* list, std::uint8_t kinds,
                             const ConfirmReplace& confirm) {
    return writeReplacing(path, confirm, [&](std::FILE* f) {
        writeSysexBytes(f, list, kinds);
        return true;
    });
}

} // namespace orvgs
