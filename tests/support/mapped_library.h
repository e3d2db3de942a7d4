// Whether a shared library is loaded in this process, as the kernel's map of it shows.
#pragma once

#include <fstream>
#include <string>

namespace orvtest {

// name is the start of the file's name ("libfluidsynth.so"), so any version counts.
inline bool libraryMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/" + name) != std::string::npos) return true;
    return false;
}

} // namespace orvtest
