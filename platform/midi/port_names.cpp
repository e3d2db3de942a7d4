// The names the programs show for RtMidi's ports, and the test which ports are ours.
#include "midi/port_names.h"

#include "midi/messages.h"
#include "win/mmsystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace win::detail::midi {
namespace {

bool allDigits(const std::string& s, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

} // namespace

std::string portLabel(PortSystem system, const std::string& rtmidiName) {
    if (system != PortSystem::Alsa) return rtmidiName;
    const std::size_t space = rtmidiName.rfind(' ');
    if (space == std::string::npos) return rtmidiName;
    const std::size_t colon = rtmidiName.find(':', space);
    if (colon == std::string::npos || !allDigits(rtmidiName, space + 1, colon) ||
        !allDigits(rtmidiName, colon + 1, rtmidiName.size()))
        return rtmidiName;
    return rtmidiName.substr(0, space);
}

std::string deviceName(const std::string& label) {
    char buffer[MAXPNAMELEN];
    const std::size_t n = copyWholeCharacters(label.data(), label.size(), buffer, sizeof buffer);
    return std::string(buffer, n);
}

std::optional<int> alsaClientNumber(const std::string& rtmidiName) {
    const std::size_t space = rtmidiName.rfind(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::size_t colon = rtmidiName.find(':', space);
    if (colon == std::string::npos || !allDigits(rtmidiName, space + 1, colon) ||
        !allDigits(rtmidiName, colon + 1, rtmidiName.size()) || colon - space > 4)
        return std::nullopt;
    return std::stoi(rtmidiName.substr(space + 1, colon - space - 1));
}

const std::string& programName() {
    static const std::string name = [] {
        char path[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
        std::string full = n > 0 ? std::string(path, static_cast<std::size_t>(n))
                                 : std::string(program_invocation_name);
        const std::size_t slash = full.rfind('/');
        std::string base = slash == std::string::npos ? full : full.substr(slash + 1);
        return base.empty() ? std::string("orvial") : base;
    }();
    return name;
}

} // namespace win::detail::midi
