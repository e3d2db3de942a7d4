// Writing entries that came from elsewhere (an import, a device) as a settings file.
#pragma once

#include "setting_entry.h"

#include <string>
#include <vector>

namespace orvtool {

// Writes the entries, in their order, to out with the writer the editor uses (its overwrite rules
// and replacing file); "-" is standard output. exitOk, or the exit code after telling why.
int writeEntries(const std::vector<orvgs::SettingEntry>& entries, const std::string& out);

} // namespace orvtool
