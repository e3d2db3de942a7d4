// Any bytes as a SoundFont file: the frame check reads only within the file, whatever sizes its
// chunks claim, and a frame it lets through holds the three lists and the preset records.
#include "soundfont_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Each input gets a file of its own, removed as soon as it is checked: the fuzzer ends a timed
// run without the exit handlers, so a file kept for the whole run would be left behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char name[] = "/tmp/orvial-fuzz-sf2-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) std::abort();
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    const std::string path = name;
    int error = 0;
    const orvsynth::SoundFontFile shape = orvsynth::checkSoundFontFile(path, &error);
    ::unlink(name);
    if (error != 0) std::abort(); // a regular file that is there always opens
    if (shape == orvsynth::SoundFontFile::fits &&
        (size < 12 + 3 * 12 || std::memcmp(data, "RIFF", 4) != 0 ||
         std::memcmp(data + 8, "sfbk", 4) != 0 || !::memmem(data, size, "pdta", 4) ||
         !::memmem(data, size, "shdr", 4)))
        std::abort();
    return 0;
}
