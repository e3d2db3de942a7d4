// The exports of the editor's list, in place of the file named by editor.filePath.
#include "export_files.h"

#include "editor_state.h"
#include "list_files.h"

namespace orvialst {

WriteResult writeMidiFile() {
    return writeMidiFileWith(currentSelection());
}

WriteResult writeMidiFileWith(const Selection& what) {
    return writeMidiFileTo(editor.filePath, editor.entryList, what);
}

WriteResult writeSysexFile() {
    return writeSysexFileWith(currentSelection().kinds);
}

WriteResult writeSysexFileWith(std::uint8_t kinds) {
    return writeSysexFileTo(editor.filePath, editor.entryList, kinds);
}

} // namespace orvialst
