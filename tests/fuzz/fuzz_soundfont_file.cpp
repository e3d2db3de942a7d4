// Any bytes as a SoundFont file: the frame check reads only within the file, whatever sizes its
// chunks claim, and a frame it lets through holds the three lists and the preset records.
#include "soundfont_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// One file of the run's own, written again for each input and removed at the end.
const std::string& fileOfTheRun() {
    static const std::string path = [] {
        char name[] = "/tmp/orvial-fuzz-sf2-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        ::close(fd);
        std::atexit([] { std::remove(fileOfTheRun().c_str()); });
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fileOfTheRun();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    int error = 0;
    const orvsynth::SoundFontFile shape = orvsynth::checkSoundFontFile(path, &error);
    if (error != 0) std::abort(); // a regular file that is there always opens
    if (shape == orvsynth::SoundFontFile::fits &&
        (size < 12 + 3 * 12 || std::memcmp(data, "RIFF", 4) != 0 ||
         std::memcmp(data + 8, "sfbk", 4) != 0 || !::memmem(data, size, "pdta", 4) ||
         !::memmem(data, size, "shdr", 4)))
        std::abort();
    return 0;
}
