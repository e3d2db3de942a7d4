// Writes the largest list the editor can hold as a settings file, for the start-up figures:
//   write_largest_list OUT.orv
#include "editor_state.h"
#include "largest_list.h"
#include "settings_file.h"

#include <cstdio>
#include <cstring>

using namespace orvgs;
using namespace orvialst;

int main(int argc, char** argv) {
    if (argc != 2 || std::strlen(argv[1]) >= sizeof editor.filePath) {
        std::fputs("Aufruf: write_largest_list DATEI.orv\n", stderr);
        return 2;
    }
    editor.kindFilter = allKinds;
    editor.entryList = buildLargestList();
    std::strcpy(editor.filePath, argv[1]);
    const bool written = writeSettingsFile() == WriteResult::written;
    freeList(editor.entryList);
    editor.entryList = nullptr;
    return written ? 0 : 1;
}
