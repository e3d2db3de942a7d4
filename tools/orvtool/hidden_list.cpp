// The hidden list box orvtool runs the editor's reader and writers on.
#include "hidden_list.h"

#include "input_file.h"
#include "texts.h"

#include "boxes.h"
#include "editor_state.h"
#include "entry_list.h"
#include "messages.h"
#include "options.h"
#include "settings_file.h"

#include <win/user.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace orvialst;

bool makeHiddenList() {
    win::WNDCLASS wc;
    wc.lpfnWndProc = win::DefWindowProc;
    wc.lpszClassName = "OrvtoolHidden";
    win::RegisterClass(&wc);
    editor.mainWindow =
        win::CreateWindow("OrvtoolHidden", "orvtool", win::WS_OVERLAPPED | win::WS_CAPTION, 0, 0,
                          501, 300, 0, 0, 0, nullptr);
    if (!editor.mainWindow) return false;
    editor.listBox = win::CreateWindow("LISTBOX", "Liste",
                                       win::WS_CHILD | win::WS_VSCROLL | win::LBS_NOTIFY |
                                           win::LBS_SORT | win::LBS_USETABSTOPS,
                                       17, 49, 314, 218, editor.mainWindow, 300, 0, nullptr);
    return editor.listBox != 0;
}

void closeList() {
    clearEntries();
    if (editor.mainWindow) win::DestroyWindow(editor.mainWindow);
    editor.mainWindow = editor.listBox = 0;
}

bool setFilePath(const std::string& path) {
    if (path.size() >= sizeof editor.filePath) {
        usageError("Der Dateiname ist zu lang (höchstens 127 Zeichen): " + path);
        return false;
    }
    std::strcpy(editor.filePath, path.c_str());
    return true;
}

int toldWrite(WriteResult result, const std::string& name) {
    const int why = errno;
    const std::string shown = name == "-" ? textStandardOutput : name;
    if (result == WriteResult::failed) {
        tellBox(textSaveFailed, captionError);
        usageError(shown + ": " + reasonText(why));
        return exitFailed;
    }
    if (result == WriteResult::declined) {
        if (policy.overwriteDeclined)
            usageError(shown + ": Die Ausgabedatei existiert bereits und bleibt unverändert; "
                               "--force überschreibt sie.");
        return exitFailed;
    }
    if (policy.overwritten) usageError(shown + " " + textOverwritten);
    return exitOk;
}

namespace {

// Reads the settings file the reader opens as openAs; name is the file as the user gave it.
bool readSettings(const std::string& openAs, const std::string& name, std::uint8_t kinds,
                  const char* notOurs) {
    if (!setFilePath(openAs)) return false;
    editor.kindFilter = static_cast<std::uint8_t>((editor.kindFilter & ~allKinds) | kinds);
    policy.notOurFile = policy.folder = policy.duplicatesReplaced = false;
    errno = 0;
    if (readSettingsFile() == 0) {
        const int why = errno;
        tellBox(textOpenFailed, captionError);
        usageError(shownName(name) + ": " + reasonText(why));
        return false;
    }
    if (policy.notOurFile) {
        const char* why = policy.folder ? textIsFolder : notOurs ? notOurs : textNoSettingsFile;
        usageError(shownName(name) + ": " + why);
        return false;
    }
    if (policy.duplicatesReplaced) usageError(shownName(name) + " " + textDuplicatesReplaced);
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
    if (!editor.entryList) {
        tellBox(textNoData, emptyCaption);
        return false;
    }
    editor.kindFilter = static_cast<std::uint8_t>((editor.kindFilter & ~allKinds) | kinds);
    return true;
}

} // namespace

bool readInput(const std::string& name, std::uint8_t kinds, const char* notOurs) {
    if (name != "-") return readSettings(name, name, kinds, notOurs);
    std::vector<std::uint8_t> bytes;
    return readInputFile(name, &bytes) && readSettingsFrom(bytes, name, kinds, notOurs);
}

bool readWholeList(const std::string& name, std::uint8_t kinds, const char* emptyCaption,
                   const char* notOurs) {
    return wholeList(readInput(name, allKinds, notOurs), kinds, emptyCaption);
}

bool readWholeListFrom(const std::vector<std::uint8_t>& bytes, const std::string& name,
                       std::uint8_t kinds, const char* emptyCaption, const char* notOurs) {
    return wholeList(readSettingsFrom(bytes, name, allKinds, notOurs), kinds, emptyCaption);
}
