#include "replacing_file.h"

#include <win/files.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReplacingFile::ReplacingFile(const char* dosName) : target_(win::hostPath(dosName)) {
    if (target_.empty()) return;
    // Saving through a link writes the file it points to, as an ordinary write would, and keeps
    // the link.
    struct stat link;
    if (::lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = ::realpath(target_.c_str(), nullptr);
        if (resolved) {
            target_ = resolved;
            std::free(resolved);
        }
    }
    // A file the user may not write stays as it is, although its folder would allow replacing it.
    if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0) return;
    const auto slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string pattern = (slash == std::string::npos ? "" : dir) + "." + base + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    // The new file gets the old one's permissions, or those a newly created file would get.
    struct stat old;
    if (::stat(target_.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
        // Owner and group stay where the user may keep them; otherwise the file is the user's.
        [[maybe_unused]] const int keptOwner = ::fchown(fd, old.st_uid, old.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return;
    }
    temporary_ = pattern;
}

ReplacingFile::~ReplacingFile() {
    discard();
}

void ReplacingFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool ReplacingFile::commit() {
    if (!file_) return false;
    bool ok = std::ferror(file_) == 0 && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (ok) ok = std::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (ok) temporary_.clear();
    discard();
    return ok;
}
