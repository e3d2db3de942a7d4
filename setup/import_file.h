// Reading a MIDI file or a System Exclusive file, the editor's own exports, into the list: the
// GS messages it holds become entries through the import, and join the list as a settings
// file's records do.
#pragma once

#include "settings_file.h"

#include <string>

namespace orvialst {

// Whether the name ends in ".mid" or ".syx" (in any case): the names the open command reads
// through the import instead of as a settings file.
bool namesExportFile(const std::string& name);

// Reads the file named by editor.filePath into the list. 0 when the file cannot be opened or
// read, 1 otherwise (also after a file that holds nothing to take, which it reports itself).
int readImportFile(const BeforeTaking& beforeTaking = {});

} // namespace orvialst
