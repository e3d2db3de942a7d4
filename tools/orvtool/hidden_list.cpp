// orvtool's list and its hidden list box, filled by the settings file's reader.
#include "hidden_list.h"
#include "program_state.h"

#include "input_file.h"
#include "texts.h"

#include "boxes.h"
#include "entry_rows.h"
#include "file_texts.h"
#include "list_files.h"
#include "options.h"

#include <win/user.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace orvgs;

namespace orvtool {

namespace {

std::string rowText(const SettingEntry& entry) {
    return std::string(kindLabel(entry.kind)) + '\t' + rowSummary(entry);
}

win::LPARAM textParam(const char* text) {
    return reinterpret_cast<win::LPARAM>(text);
}

// The list as the reader fills it; a replaced entry's row goes as the editor's goes, the first
// row that begins with its text.
class Target : public EntryTarget {
  public:
    SettingEntry* findEqual(const SettingEntry& entry) override {
        return findEqualIn(program.list.entries, entry);
    }
    void insert(SettingEntry* entry) override { insertEntry(entry); }
    bool replaceEqual() override {
        if (program.options.answers.replaceDuplicates) {
            replaced = true;
            return true;
        }
        tellBox(textDuplicate, captionDuplicate);
        return false;
    }
    bool replaced = false; // --replace-duplicates answered the duplicate question
    void remove(SettingEntry* entry) override {
        SettingEntry** link = &program.list.entries;
        while (*link != nullptr && *link != entry)
            link = &(*link)->next;
        if (*link == nullptr) return;
        *link = entry->next;
        const std::string row = rowText(*entry);
        const win::LRESULT found =
            win::SendMessage(program.list.listBox, win::LB_FINDSTRING, static_cast<win::WPARAM>(-1),
                             textParam(row.c_str()));
        if (found != win::LB_ERR)
            win::SendMessage(program.list.listBox, win::LB_DELETESTRING,
                             static_cast<win::WPARAM>(found), 0);
        delete entry;
    }
};

void clearEntries() {
    for (SettingEntry* e = program.list.entries; e != nullptr;) {
        SettingEntry* next = e->next;
        delete e;
        e = next;
    }
    program.list.entries = nullptr;
    win::SendMessage(program.list.listBox, win::LB_RESETCONTENT, 0, 0);
}

} // namespace

void insertEntry(SettingEntry* entry) {
    entry->next = program.list.entries;
    program.list.entries = entry;
    const std::string row = rowText(*entry);
    win::SendMessage(program.list.listBox, win::LB_ADDSTRING, 0, textParam(row.c_str()));
}

bool makeHiddenList() {
    win::WNDCLASS wc;
    wc.lpfnWndProc = win::DefWindowProc;
    wc.lpszClassName = "OrvtoolHidden";
    win::RegisterClass(&wc);
    program.list.mainWindow =
        win::CreateWindow("OrvtoolHidden", "orvtool", win::WS_OVERLAPPED | win::WS_CAPTION, 0, 0,
                          501, 300, 0, 0, 0, nullptr);
    if (!program.list.mainWindow) return false;
    program.list.listBox = win::CreateWindow(
        "LISTBOX", "Liste",
        win::WS_CHILD | win::WS_VSCROLL | win::LBS_NOTIFY | win::LBS_SORT | win::LBS_USETABSTOPS,
        17, 49, 314, 218, program.list.mainWindow, 300, 0, nullptr);
    return program.list.listBox != 0;
}

void closeList() {
    clearEntries();
    if (program.list.mainWindow) win::DestroyWindow(program.list.mainWindow);
    program.list.mainWindow = program.list.listBox = 0;
}

bool setFilePath(const std::string& path) {
    if (path.size() >= sizeof program.list.filePath) {
        usageError(std::string(textNameTooLong) + path);
        return false;
    }
    std::strcpy(program.list.filePath, path.c_str());
    return true;
}

bool confirmOverwrite(const std::string& file) {
    if (program.options.answers.overwrite) return true;
    tellBox(fileExistsText(file).c_str(), captionSave);
    return false;
}

int toldWrite(const WriteResult& result, const std::string& name) {
    const std::string shown = name == "-" ? textStandardOutput : name;
    if (result == WriteResult::failed) {
        tellBox(textSaveFailed, captionError);
        usageError(shown + ": " + reasonText(result.reason));
        return exitFailed;
    }
    if (result == WriteResult::declined) {
        if (!result.refusal.empty())
            tellBox(result.refusal.c_str(), captionSave);
        else
            usageError(shown + ": " + textOutputKept);
        return exitFailed;
    }
    if (result.replaced) usageError(shown + " " + textOverwritten);
    return exitOk;
}

namespace {

// Reads the settings file the reader opens as openAs; name is the file as the user gave it.
bool readSettings(const std::string& openAs, const std::string& name, std::uint8_t kinds,
                  const char* notOurs) {
    if (!setFilePath(openAs)) return false;
    program.list.kinds = kinds;
    Target list;
    const ReadResult read =
        readSettingsInto(program.list.filePath, kinds, list, [](const ReadResult& found) {
            if (found.cut()) tellBox(cutFileText(found).c_str(), captionOpen);
            return !found.cut() || program.options.answers.takePartial;
        });
    switch (read.code) {
    case ReadResult::cannotOpen:
        tellBox(textOpenFailed, captionError);
        usageError(shownName(name) + ": " + reasonText(read.reason));
        return false;
    case ReadResult::notOurs:
        tellBox(read.text.c_str(), captionError);
        usageError(shownName(name) + ": " + (notOurs ? notOurs : textNoSettingsFile));
        return false;
    case ReadResult::isDirectory:
        tellBox(read.text.c_str(), captionOpen);
        usageError(shownName(name) + ": " + textIsFolder);
        return false;
    case ReadResult::notTaken:
        usageError(shownName(name) + ": " + textNothingTaken);
        return false;
    case ReadResult::read:
        break;
    }
    if (list.replaced) usageError(shownName(name) + " " + textDuplicatesReplaced);
    if (read.invalid > 0) {
        tellBox(invalidEntriesText(read.invalid).c_str(), captionOpen);
        if (!program.options.answers.takePartial) {
            usageError(shownName(name) + ": " + textNothingTaken);
            return false;
        }
    }
    return true;
}

// The bytes in an unnamed file the reader can open by name, as it opens every settings file.
bool readSettingsFrom(const std::vector<std::uint8_t>& bytes, const std::string& name,
                      std::uint8_t kinds, const char* notOurs) {
    std::FILE* copy = std::tmpfile();
    if (!copy || std::fwrite(bytes.data(), 1, bytes.size(), copy) != bytes.size() ||
        std::fflush(copy) != 0) {
        usageError(std::string(textCannotRead) + ": " + shownName(name) + ": " + reasonText(errno));
        if (copy) std::fclose(copy);
        return false;
    }
    const bool ok = readSettings("/dev/fd/" + std::to_string(::fileno(copy)), name, kinds, notOurs);
    std::fclose(copy);
    return ok;
}

bool wholeList(bool read, std::uint8_t kinds, const char* emptyCaption) {
    if (!read) return false;
    if (!program.list.entries) {
        tellBox(textNoData, emptyCaption);
        return false;
    }
    program.list.kinds = kinds;
    return true;
}

} // namespace

bool readInput(const std::string& name, std::uint8_t kinds, const char* notOurs) {
    if (name != "-") return readSettings(name, name, kinds, notOurs);
    std::vector<std::uint8_t> bytes;
    return readInputFile(name, &bytes) && readSettingsFrom(bytes, name, kinds, notOurs);
}

bool readInputFrom(const std::vector<std::uint8_t>& bytes, const std::string& name,
                   std::uint8_t kinds, const char* notOurs) {
    return readSettingsFrom(bytes, name, kinds, notOurs);
}

bool readWholeList(const std::string& name, std::uint8_t kinds, const char* emptyCaption,
                   const char* notOurs) {
    return wholeList(readInput(name, allKinds, notOurs), kinds, emptyCaption);
}

bool readWholeListFrom(const std::vector<std::uint8_t>& bytes, const std::string& name,
                       std::uint8_t kinds, const char* emptyCaption, const char* notOurs) {
    return wholeList(readSettingsFrom(bytes, name, allKinds, notOurs), kinds, emptyCaption);
}

} // namespace orvtool
