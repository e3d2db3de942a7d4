// The platform's own configuration: win.ini under $XDG_CONFIG_HOME/orvial/ (defaults if missing).
#pragma once

#include <cstddef>
#include <string>

namespace win::detail {

// A larger file is no configuration of ours and is not read.
constexpr std::size_t kMaxConfigBytes = 1024 * 1024;

std::string configFilePath();
// The value of key in [section], or fallback; section and key compare without case.
std::string configString(const std::string& section, const std::string& key,
                         const std::string& fallback);
int configInt(const std::string& section, const std::string& key, int fallback);
// From now on key in [section] reads as value, whatever the file says.
void overrideConfig(const std::string& section, const std::string& key, const std::string& value);
// Forget the cached file, so the next look-up reads it again (tests change it).
void reloadConfig();

} // namespace win::detail
