// The exports of the editor's list, in place of the file named by editor.filePath.
#include "export_files.h"

#include "editor_state.h"
#include "list_files.h"
#include "settings_file.h"

using namespace orvgs;

namespace orvialst {

WriteResult writeMidiFile() {
    return writeMidiFileWith(currentSelection());
}

WriteResult writeMidiFileWith(const Selection& what) {
    return toldRefusal(writeMidiFileTo(editor.filePath, editor.entryList, what, confirmReplace));
}

WriteResult writeSysexFile() {
    return writeSysexFileWith(currentSelection().kinds);
}

WriteResult writeSysexFileWith(std::uint8_t kinds) {
    return toldRefusal(writeSysexFileTo(editor.filePath, editor.entryList, kinds, confirmReplace));
}

} // namespace orvialst
