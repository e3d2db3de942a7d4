// The run-time library's DOS file services: names are DOS-style (drive letter, backslashes) or
// POSIX; either is mapped onto the host's tree before the file is touched.
#pragma once

#include <cstdio>
#include <string>

namespace win {

// Drive c: is "/"; further drives come from the [drives] section of win.ini ("d=/media/daten").
// A component whose exact case does not exist is matched without case, one component at a time.
std::string hostPath(const char* name);
std::FILE* dosOpen(const char* name, const char* mode);
bool dosExists(const char* name);

} // namespace win
