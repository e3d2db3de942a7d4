// The hidden list box orvtool runs the editor's reader and writers on.
#include "hidden_list.h"

#include "boxes.h"
#include "editor_state.h"
#include "entry_list.h"
#include "messages.h"
#include "options.h"
#include "settings_file.h"

#include <win/user.h>

#include <cstring>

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

bool readInput(const std::string& path, std::uint8_t kinds) {
    if (!setFilePath(path)) return false;
    editor.kindFilter = static_cast<std::uint8_t>((editor.kindFilter & ~allKinds) | kinds);
    if (readSettingsFile() == 0) {
        tellBox(textOpenFailed, captionError);
        return false;
    }
    return !policy.notOurFile;
}

bool readWholeList(const std::string& path, std::uint8_t kinds, const char* emptyCaption) {
    if (!readInput(path, allKinds)) return false;
    if (!editor.entryList) {
        tellBox(textNoData, emptyCaption);
        return false;
    }
    editor.kindFilter = static_cast<std::uint8_t>((editor.kindFilter & ~allKinds) | kinds);
    return true;
}
