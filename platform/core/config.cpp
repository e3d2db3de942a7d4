// Reading the platform's win.ini once, with defaults where the file or a key is missing.
#include "core/config.h"

#include "win/kernel.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace win::detail {
namespace {

std::string lowered(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

void tell(const std::string& path, const char* why) {
    std::fprintf(stderr, "%s: %s %s und wird nicht gelesen; es gelten die Voreinstellungen.\n",
                 program_invocation_short_name, path.c_str(), why);
}

// The file's text; empty when it is missing. Only a regular file is read, and only up to
// kMaxConfigBytes: a FIFO would block the start, a link to a device could never end.
std::string readConfigFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        tell(path, "ist keine gewöhnliche Datei");
    } else if (st.st_size > static_cast<off_t>(kMaxConfigBytes)) {
        tell(path, "ist größer als 1 MB");
    } else {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMaxConfigBytes)
            text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxConfigBytes) { // it grew while being read
            tell(path, "ist größer als 1 MB");
            text.clear();
        }
    }
    ::close(fd);
    return text;
}

using Sections = std::map<std::string, std::map<std::string, std::string>>;

std::optional<Sections>& cache() {
    static std::optional<Sections> sections;
    return sections;
}

const Sections& sections() {
    auto& c = cache();
    if (c) return *c;
    c.emplace();
    std::istringstream in(readConfigFile(configFilePath()));
    std::string line, section;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = lowered(trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        (*c)[section][lowered(trimmed(line.substr(0, eq)))] = trimmed(line.substr(eq + 1));
    }
    return *c;
}

} // namespace

std::string configFilePath() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/orvial/win.ini";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/orvial/win.ini";
    return "win.ini";
}

std::string configString(const std::string& section, const std::string& key,
                         const std::string& fallback) {
    const Sections& all = sections();
    auto s = all.find(lowered(section));
    if (s == all.end()) return fallback;
    auto k = s->second.find(lowered(key));
    return k == s->second.end() ? fallback : k->second;
}

int configInt(const std::string& section, const std::string& key, int fallback) {
    const std::string text = configString(section, key, "");
    if (text.empty()) return fallback;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return (end && *end == '\0') ? static_cast<int>(v) : fallback;
}

void reloadConfig() {
    cache().reset();
}

} // namespace win::detail

namespace win {

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    std::string folder = detail::configFilePath();
    const std::size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? "" : folder.substr(0, slash);
    std::string dos = "c:" + folder;
    for (char& c : dos)
        if (c == '/') c = '\\';
    if (dos == "c:") dos = "c:\\";
    if (!buffer || dos.size() + 1 > size) return static_cast<UINT>(dos.size() + 1);
    std::memcpy(buffer, dos.c_str(), dos.size() + 1);
    return static_cast<UINT>(dos.size());
}

} // namespace win
