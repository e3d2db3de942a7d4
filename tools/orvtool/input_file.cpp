// Reading an input file whole, in large blocks.
#include "input_file.h"

#include "options.h"

#include <cstdio>

bool readInputFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        usageError("Die Datei kann nicht geöffnet werden: " + path);
        return false;
    }
    std::uint8_t buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes->insert(bytes->end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) usageError("Die Datei kann nicht gelesen werden: " + path);
    return ok;
}
