// Feeds arbitrary bytes to the settings reader, and to the import reader of .mid and .syx files,
// as if they were a file the user opened. Whatever a file holds, the list afterwards must hold
// only what the dialogs could have produced, never two equal entries and never more than the list
// can show.
#include "editor_state.h"
#include "entry_list.h"
#include "entry_ranges.h"
#include "import_file.h"
#include "settings_file.h"

#include <win/console.h>
#include <win/user.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace orvgs;
using namespace orvialst;

namespace {

constexpr int maxEntries = 82; // one per key the six kinds can have

std::string inputPath;
bool nextYes = true;

void setUpOnce() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    inputPath = "/tmp/orvial-fuzz-" + std::to_string(::getpid()) + ".orv";
    // Questions get Yes and No in turn, so both duplicate choices are taken; nothing blocks.
    win::setMessageBoxHandler([](win::HWND, const char*, const char*, win::UINT style) {
        if ((style & win::MB_TYPEMASK) == win::MB_OK) return win::IDOK;
        const bool yes = nextYes;
        nextYes = !nextYes;
        return yes ? win::IDYES : win::IDNO;
    });
    win::WNDCLASS wc;
    wc.lpfnWndProc = win::DefWindowProc;
    wc.lpszClassName = "OrvialFuzzParent";
    win::RegisterClass(&wc);
    editor.mainWindow =
        win::CreateWindow("OrvialFuzzParent", "Fuzz", win::WS_OVERLAPPED | win::WS_CAPTION, 0, 0,
                          501, 300, 0, 0, 0, nullptr);
    editor.listBox = win::CreateWindow("LISTBOX", "Liste",
                                       win::WS_CHILD | win::WS_VSCROLL | win::LBS_NOTIFY |
                                           win::LBS_SORT | win::LBS_USETABSTOPS,
                                       17, 49, 314, 218, editor.mainWindow, 300, 0, nullptr);
    if (!editor.mainWindow || !editor.listBox) std::abort();
    std::strcpy(editor.filePath, inputPath.c_str());
}

void checkList() {
    int count = 0;
    for (const SettingEntry* e = editor.entryList; e; e = e->next) {
        if (!entryLoadable(*e)) std::abort();
        if (findEqual(e) != e) std::abort(); // an earlier entry equals this one
        if (++count > maxEntries) std::abort();
    }
    const auto rows = win::SendMessage(editor.listBox, win::LB_GETCOUNT, 0, 0);
    if (rows != count) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (setUpOnce(), true);
    (void)ready;
    std::FILE* f = std::fopen(inputPath.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    editor.kindFilter = allKinds;
    if (readSettingsFile() != 1) std::abort(); // the file exists, so it must be read
    checkList();
    // The same bytes as an export, read into the list that is there, as Öffnen adds to a list.
    if (readImportFile() != 1) std::abort();
    checkList();
    clearEntries();
    std::remove(inputPath.c_str());
    return 0;
}
