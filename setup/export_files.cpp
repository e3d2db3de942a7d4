// The exports: a MIDI file or bare System Exclusive messages, written through the replacing writer.
#include "export_files.h"

#include "editor_state.h"
#include "export_bytes.h"
#include "replacing_file.h"
#include "settings_file.h"

#include <cstdio>

namespace orvialst {

namespace {

// Writes the body into a new file in place of editor.filePath; the file is committed only when
// everything before it went well.
template <typename Body> WriteResult writeExport(Body body) {
    ReplacingFile out(editor.filePath);
    WriteResult stopped;
    if (!beginWrite(out, &stopped)) return stopped;
    const bool ok = body(out.file());
    return ok && out.commit() ? WriteResult::written : WriteResult::failed;
}

} // namespace

WriteResult writeMidiFile() {
    return writeMidiFileWith(currentSelection());
}

WriteResult writeMidiFileWith(const Selection& what) {
    return writeExport(
        [&what](std::FILE* f) { return writeMidiFileBytes(f, editor.entryList, what); });
}

WriteResult writeSysexFile() {
    return writeSysexFileWith(currentSelection().kinds);
}

WriteResult writeSysexFileWith(std::uint8_t kinds) {
    return writeExport([kinds](std::FILE* f) {
        writeSysexBytes(f, editor.entryList, kinds);
        return true;
    });
}

} // namespace orvialst
