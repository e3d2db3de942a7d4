// The frame of a SoundFont, checked before fluidsynth's loaders see the file: for a file of
// another shape one of them (libinstpatch's) prints glib assertions into the user's terminal.
#include "soundfont_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace orvsynth {
namespace {

struct Chunk {
    char id[5] = {};
    std::uint64_t size = 0;
};

bool readAt(int fd, std::uint64_t at, void* into, std::size_t n) {
    auto* bytes = static_cast<unsigned char*>(into);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, bytes + got, n - got, static_cast<off_t>(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

bool chunkAt(int fd, std::uint64_t at, Chunk& chunk) {
    unsigned char head[8];
    if (!readAt(fd, at, head, sizeof head)) return false;
    std::memcpy(chunk.id, head, 4);
    chunk.size = static_cast<std::uint64_t>(head[4]) | static_cast<std::uint64_t>(head[5]) << 8 |
                 static_cast<std::uint64_t>(head[6]) << 16 |
                 static_cast<std::uint64_t>(head[7]) << 24;
    return true;
}

bool named(const char* id, const char* name) {
    return std::memcmp(id, name, 4) == 0;
}

// The sub-chunks of the preset data: each present once, in this order, of whole records.
struct Records {
    const char* id;
    std::uint64_t size;
} const presetData[] = {{"phdr", 38}, {"pbag", 4},  {"pmod", 10}, {"pgen", 4}, {"inst", 22},
                        {"ibag", 4},  {"imod", 10}, {"igen", 4},  {"shdr", 46}};

SoundFontFile checkPresetData(int fd, std::uint64_t at, std::uint64_t end) {
    for (const Records& r : presetData) {
        Chunk c;
        if (at + 8 > end || !chunkAt(fd, at, c)) return SoundFontFile::cut;
        if (!named(c.id, r.id) || c.size % r.size != 0) return SoundFontFile::notSoundFont;
        at += 8 + c.size;
        if (at > end) return SoundFontFile::cut;
    }
    return SoundFontFile::fits;
}

SoundFontFile checkFrame(int fd, std::uint64_t fileSize) {
    Chunk riff;
    char form[4];
    if (fileSize < 12 || !chunkAt(fd, 0, riff) || !readAt(fd, 8, form, 4))
        return SoundFontFile::notSoundFont;
    if (!named(riff.id, "RIFF") || !named(form, "sfbk")) return SoundFontFile::notSoundFont;
    const std::uint64_t end = 8 + riff.size;
    if (end > fileSize) return SoundFontFile::cut;
    // The three lists of a SoundFont, in the order the format gives them.
    const char* const lists[] = {"INFO", "sdta", "pdta"};
    std::uint64_t at = 12;
    for (const char* list : lists) {
        Chunk c;
        char type[4];
        if (at + 12 > end || !chunkAt(fd, at, c) || !readAt(fd, at + 8, type, 4))
            return SoundFontFile::cut;
        if (!named(c.id, "LIST") || !named(type, list) || c.size < 4)
            return SoundFontFile::notSoundFont;
        const std::uint64_t listEnd = at + 8 + c.size;
        if (listEnd > end) return SoundFontFile::cut;
        if (named(type, "pdta")) {
            if (SoundFontFile shape = checkPresetData(fd, at + 12, listEnd);
                shape != SoundFontFile::fits)
                return shape;
        }
        at = listEnd + (c.size & 1); // chunks are padded to an even size
    }
    return SoundFontFile::fits;
}

// glib's log functions, bound from the copy libfluidsynth brought (never loaded here).
struct GlibLog {
    using Handler = void (*)(const char* domain, int level, const char* message, void* data);
    unsigned (*setHandler)(const char* domain, int levels, Handler handler, void* data) = nullptr;
    void (*removeHandler)(const char* domain, unsigned id) = nullptr;
};

const GlibLog* glibLog() {
    static const GlibLog* const log = []() -> const GlibLog* {
        void* glib = ::dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!glib) return nullptr;
        static GlibLog bound;
        bound.setHandler =
            reinterpret_cast<decltype(bound.setHandler)>(::dlsym(glib, "g_log_set_handler"));
        bound.removeHandler =
            reinterpret_cast<decltype(bound.removeHandler)>(::dlsym(glib, "g_log_remove_handler"));
        return bound.setHandler && bound.removeHandler ? &bound : nullptr;
    }();
    return log;
}

constexpr int glibCritical = 1 << 3; // G_LOG_LEVEL_CRITICAL
constexpr int glibWarning = 1 << 4;  // G_LOG_LEVEL_WARNING

void dropped(const char*, int, const char*, void*) {}

} // namespace

GlibQuiet::GlibQuiet() {
    if (const GlibLog* log = glibLog())
        handler_ = log->setHandler(nullptr, glibCritical | glibWarning, &dropped, nullptr);
}

GlibQuiet::~GlibQuiet() {
    if (handler_ != 0) glibLog()->removeHandler(nullptr, handler_);
}

SoundFontFile checkSoundFontFile(const std::string& path, int* error) {
    *error = 0;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        *error = errno != 0 ? errno : EIO;
        return SoundFontFile::notSoundFont;
    }
    if (S_ISDIR(info.st_mode)) {
        *error = EISDIR;
        return SoundFontFile::notSoundFont;
    }
    if (!S_ISREG(info.st_mode)) return SoundFontFile::notRegular;
    // Not waiting even if the name was made a pipe since the look: the open never blocks, and
    // what was opened is looked at again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = errno != 0 ? errno : EIO;
        return SoundFontFile::notSoundFont;
    }
    SoundFontFile shape = SoundFontFile::notRegular;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        shape = checkFrame(fd, static_cast<std::uint64_t>(info.st_size));
    ::close(fd);
    return shape;
}

} // namespace orvsynth
