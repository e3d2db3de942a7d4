// The settings file: its reader, which takes a file into the list, and its writer.
#include "settings_file.h"

#include "editor_state.h"
#include "entry_list.h"
#include "entry_ranges.h"
#include "messages.h"
#include "replacing_file.h"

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

constexpr int recordBytes = 34;

bool readWord(std::FILE* f, std::int16_t* value) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, f) != 2) return false;
    *value = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
    return true;
}

void writeWord(std::FILE* f, std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF),
                                static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool readRecord(std::FILE* f, SettingEntry* e) {
    if (!readWord(f, &e->kind)) return false;
    for (std::int16_t& v : e->values)
        if (!readWord(f, &v)) return false;
    return true;
}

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

    char magic[2];
    if (std::fread(magic, 1, 2, f) != 2 || magic[0] != 'K' || magic[1] != 'X') {
        win::BWCCMessageBox(win::GetFocus(), textNotOurFile, captionError,
                            win::MB_OK | win::MB_ICONEXCLAMATION);
        std::fclose(f);
        return 1;
    }

    // Read whole before the list is touched: what replaces the list must be there first.
    std::int16_t count = 0;
    readWord(f, &count); // a file that ends here has no records
    std::vector<SettingEntry> records;
    for (int i = 0; i < count; ++i) {
        SettingEntry entry;
        if (!readRecord(f, &entry)) break;
        records.push_back(entry);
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
    std::FILE* f = out.file();

    std::fwrite("KX", 1, 2, f);
    const long countAt = std::ftell(f);
    if (countAt < 0) return WriteResult::failed;
    writeWord(f, 0);
    std::int16_t count = 0;
    for (const SettingEntry* e = editor.entryList; e; e = e->next) {
        if (!kindIncluded(e->kind)) continue;
        writeWord(f, e->kind);
        for (std::int16_t v : e->values)
            writeWord(f, v);
        ++count;
    }
    if (std::fseek(f, countAt, SEEK_SET) != 0) return WriteResult::failed;
    writeWord(f, count);
    return out.commit() ? WriteResult::written : WriteResult::failed;
}

} // namespace orvialst
