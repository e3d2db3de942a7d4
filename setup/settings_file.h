// The editor's own settings file (".orv") on the editor's list: only the kinds included in
// kindFilter are read or written. What the GS library's reader and writers find is told here,
// in the editor's boxes.
#pragma once

#include "file_results.h"
#include "list_files.h"
#include "setting_entry.h"

#include <functional>
#include <string>
#include <vector>

namespace orvialst {

// Runs once a file has been read and is to be taken, just before its entries go into the list.
using BeforeTaking = std::function<void()>;

// Reads the file named by editor.filePath into the list. 0 when the file cannot be opened (errno
// says why), 1 otherwise: also after a file it refused or that was not taken, each told in its
// box. A file that ends before its count is told with how much of it could be read, and taken
// only when the user asks for it; the list then counts as not saved.
int readSettingsFile(const BeforeTaking& beforeTaking = {});

// The entries a file gave, in the order they are inserted (each at the head of the list): only
// the included kinds, entries no dialog could store told and dropped, and listed equals replaced
// or kept as the one question of this reading answers.
void takeIntoList(const std::vector<orvgs::SettingEntry>& entries);

// Writes the list to the file named by editor.filePath, asking before it replaces a file.
orvgs::WriteResult writeSettingsFile();

// The overwrite question, naming the host file that would be replaced; true for Yes.
bool confirmReplace(const std::string& file);
// Tells a writer's refusal of a name in its box (the failure is the save command's to tell).
orvgs::WriteResult toldRefusal(orvgs::WriteResult result);

} // namespace orvialst
