// The editor's own settings file (".orv") on the editor's list: only the kinds included in
// kindFilter are read or written.
#pragma once

#include "file_results.h"
#include "list_files.h"
#include "setting_entry.h"

#include <vector>

namespace orvialst {

// Reads the file named by editor.filePath into the list. 0 when the file cannot be opened, 1
// otherwise (also after refusing a file that is not a settings file, which it reports itself).
int readSettingsFile(const BeforeTaking& beforeTaking = {});

// The entries a file gave, in the order they are inserted (each at the head of the list): only
// the included kinds, entries no dialog could store told and dropped, and listed equals replaced
// or kept as the one question of this reading answers.
void takeIntoList(const std::vector<SettingEntry>& entries);

// Writes the list to the file named by editor.filePath, asking before it replaces a file.
WriteResult writeSettingsFile();

} // namespace orvialst
