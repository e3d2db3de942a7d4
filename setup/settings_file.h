// The editor's own settings file (".orv"): "KX", a 16-bit count, then 34-byte records, newest
// entry first, all little-endian. Only the kinds included in kindFilter are read or written.
#pragma once

#include "file_results.h"

// Reads the file named by editor.filePath into the list. 0 when the file cannot be opened, 1
// otherwise (also after refusing a file that is not a settings file, which it reports itself).
int readSettingsFile();

// Writes the list to the file named by editor.filePath, asking before it replaces a file.
WriteResult writeSettingsFile();

// The overwrite question shared by every writer: false when the file exists and the user did not
// answer Yes.
bool mayWriteFile();
