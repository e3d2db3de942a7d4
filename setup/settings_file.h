// The editor's own settings file (".orv"): "KX", a 16-bit count, then 34-byte records, newest
// entry first, all little-endian. Only the kinds included in kindFilter are read or written.
#pragma once

#include "file_results.h"

namespace orvialst {

// Reads the file named by editor.filePath into the list. 0 when the file cannot be opened, 1
// otherwise (also after refusing a file that is not a settings file, which it reports itself).
int readSettingsFile();

// Writes the list to the file named by editor.filePath, asking before it replaces a file.
WriteResult writeSettingsFile();

class ReplacingFile;

// The first steps every writer shares: refusing a name that must not be written, the overwrite
// question when the name is taken, and opening the file. True when out is ready for the bytes;
// otherwise *result is declined (refused or not confirmed) or failed.
bool beginWrite(ReplacingFile& out, WriteResult* result);

} // namespace orvialst
