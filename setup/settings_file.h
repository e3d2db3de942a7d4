// The editor's own settings file (".orv"): "KX", a 16-bit count, then 34-byte records, newest
// entry first, all little-endian. Only the kinds included in kindFilter are read or written.
#pragma once

#include "file_results.h"
#include "setting_entry.h"

#include <functional>
#include <vector>

namespace orvialst {

// Runs once a file has been read and proved to be what its reader expects, just before its
// entries go into the list: the open command replaces the list there, so that a file it cannot
// take leaves the list as it was.
using BeforeTaking = std::function<void()>;

// Reads the file named by editor.filePath into the list. 0 when the file cannot be opened, 1
// otherwise (also after refusing a file that is not a settings file, which it reports itself).
int readSettingsFile(const BeforeTaking& beforeTaking = {});

// The entries a file gave, in the order they are inserted (each at the head of the list): only
// the included kinds, entries no dialog could store told and dropped, and listed equals replaced
// or kept as the one question of this reading answers.
void takeIntoList(const std::vector<SettingEntry>& entries);

// Writes the list to the file named by editor.filePath, asking before it replaces a file.
WriteResult writeSettingsFile();

class ReplacingFile;

// The first steps every writer shares: refusing a name that must not be written, the overwrite
// question when the name is taken, and opening the file. True when out is ready for the bytes;
// otherwise *result is declined (refused or not confirmed) or failed.
bool beginWrite(ReplacingFile& out, WriteResult* result);

} // namespace orvialst
