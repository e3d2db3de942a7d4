// Find first and next: the directory is read at the first call and its matches handed out one by
// one, so an abandoned search holds nothing open.
#include "core/dos_pattern.h"
#include "win/files.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace win {

int dosFindFirst(const char* pattern, DosFind* find, int attributes) {
    if (!find) return -1;
    find->rest.clear();
    std::string spec = pattern ? pattern : "";
    const std::size_t cut = spec.find_last_of("\\/:");
    std::string directory, mask = spec;
    if (cut != std::string::npos) {
        directory.assign(spec, 0, cut + 1);
        mask.erase(0, cut + 1);
    }
    std::string host = directory.empty() ? "." : hostPath(directory.c_str());
    if (host.empty()) host = ".";
    if (DIR* d = ::opendir(host.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            if (!detail::matchesDosPattern(mask, name)) continue;
            struct stat st;
            const std::string full = host + (host.back() == '/' ? "" : "/") + name;
            if (::stat(full.c_str(), &st) != 0) continue;
            int attrib = S_ISDIR(st.st_mode) ? FA_DIREC : FA_ARCH;
            if (name[0] == '.') attrib |= FA_HIDDEN;
            if ((attrib & FA_DIREC) && !(attributes & FA_DIREC)) continue;
            if ((attrib & FA_HIDDEN) && !(attributes & FA_HIDDEN)) continue;
            find->rest.push_back({name, attrib, static_cast<long>(st.st_size)});
        }
        ::closedir(d);
    }
    return dosFindNext(find);
}

int dosFindNext(DosFind* find) {
    if (!find || find->rest.empty()) {
        errno = ENOENT;
        return -1;
    }
    const DosFind::Entry next = find->rest.front();
    find->rest.erase(find->rest.begin());
    const std::string& name = next.name;
    // Host names reach 255 bytes, which the name field holds.
    const std::size_t n = std::min(name.size(), sizeof find->name - 1);
    std::memcpy(find->name, name.data(), n);
    find->name[n] = '\0';
    find->attrib = next.attrib;
    find->size = next.size;
    return 0;
}

} // namespace win
