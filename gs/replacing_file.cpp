// The replacing writer: where a name leads, the file beside the target, and the swap at the end.
#include "replacing_file.h"

#include "file_texts.h"

#include <win/files.h>

#include <dirent.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <unistd.h>

namespace orvgs {

namespace {

constexpr int maxLinkHops = 40; // as the kernel's own limit

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The kernel's protected_symlinks rule: in a sticky folder that everybody may write, only a link
// of one's own or of the folder's owner is followed. The product resolves links itself, so it
// keeps the rule itself.
bool mayFollow(const std::string& link, const struct stat& linkStat) {
    if (linkStat.st_uid == ::geteuid()) return true;
    struct stat dir;
    if (::stat(folderOf(link).c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || dir.st_uid == linkStat.st_uid;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A name beside the target that says whose it is, should it ever be left behind.
std::string temporaryName(const std::string& target) {
    static std::mt19937 random{std::random_device{}()};
    const std::string folder = folderOf(target);
    const auto slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return (folder == "/" ? "" : folder) + "/." + base + ".orvial-" +
           std::to_string(random() % 1000000000u) + ".tmp";
}

// When this process began, in seconds of the wall clock: a file of the temporary pattern that was
// last written before that cannot belong to a save of this run. Where the system does not say,
// the first call stands in for it.
std::time_t runStart() {
    static const std::time_t start = [] {
        const std::time_t now = std::time(nullptr);
        unsigned long long ticks = 0;
        long long boot = 0;
        std::FILE* self = std::fopen("/proc/self/stat", "re");
        if (!self) return now;
        char text[1024] = {};
        const std::size_t n = std::fread(text, 1, sizeof text - 1, self);
        std::fclose(self);
        text[n] = '\0';
        // The program's name in parentheses may hold blanks; the fields after it are counted.
        const char* after = std::strrchr(text, ')');
        if (!after || std::sscanf(after + 1,
                                  " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u "
                                  "%*u %*d %*d %*d %*d %*d %*d %llu",
                                  &ticks) != 1)
            return now;
        std::FILE* stat = std::fopen("/proc/stat", "re");
        if (!stat) return now;
        char line[256];
        while (std::fgets(line, sizeof line, stat))
            if (std::sscanf(line, "btime %lld", &boot) == 1) break;
        std::fclose(stat);
        const long perSecond = ::sysconf(_SC_CLK_TCK);
        if (boot <= 0 || perSecond <= 0) return now;
        return static_cast<std::time_t>(boot + static_cast<long long>(ticks / perSecond));
    }();
    return start;
}

// Whether name is what temporaryName() gives for a target called base.
bool temporaryNameOf(const char* name, const std::string& base) {
    const std::string head = "." + base + ".orvial-";
    constexpr std::string_view tail = ".tmp";
    const std::string_view text(name);
    if (text.size() <= head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.substr(text.size() - tail.size()) != tail)
        return false;
    const std::string_view digits =
        text.substr(head.size(), text.size() - head.size() - tail.size());
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// A save killed between naming its new file and renaming it over the target leaves that name
// behind. Removed are only such names of this target, regular files of the user's own with no
// other name, last written before this run began: never another program's file, nor the file of
// a save that is going on now.
void removeLeftovers(const std::string& target) {
    const auto slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* dir = ::opendir(folderOf(target).c_str());
    if (!dir) return;
    const std::time_t began = runStart();
    const uid_t self = ::geteuid();
    while (const dirent* e = ::readdir(dir)) {
        if (!temporaryNameOf(e->d_name, base)) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == self && st.st_nlink == 1 && st.st_mtime < began)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

ReplacingFile::ReplacingFile(const char* dosName) {
    errno = 0;
    const std::string name = win::hostPath(dosName);
    if (name.empty()) {
        if (errno == ENOTUNIQ) refuse(textAmbiguousName);
        return; // no name at all: opening fails
    }
    hostName_ = name;
    classify(name);
}

void ReplacingFile::refuse(const char* why) {
    refusal_ = why;
    kind_ = Kind::refused;
}

// Follows the name's links one by one, each under the rule above, to what finally bears it.
void ReplacingFile::classify(const std::string& name) {
    target_ = name;
    struct stat st;
    bool magic = false; // a link into /proc names an open file ("pipe:[42]") rather than a path
    for (int hops = 0;; ++hops) {
        if (::lstat(target_.c_str(), &st) != 0) {
            const bool missing = hops > 0 && errno == ENOENT;
            if (missing && ::stat(name.c_str(), &st) == 0) {
                magic = true;
                break;
            }
            dangling_ = missing;
            kind_ = Kind::newFile;
            return;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (hops == maxLinkHops) {
            kind_ = Kind::newFile; // opening fails, as the system's own ELOOP would
            target_.clear();
            return;
        }
        if (!mayFollow(target_, st)) {
            refuse(textUnsafeLink);
            return;
        }
        char to[PATH_MAX];
        const ssize_t n = ::readlink(target_.c_str(), to, sizeof to - 1);
        if (n <= 0) {
            refuse(textNotAFile);
            return;
        }
        to[n] = '\0';
        target_ = to[0] == '/' ? std::string(to) : folderOf(target_) + "/" + to;
    }
    // What the name leads to for the system, which a link into /proc may not show by its path.
    struct stat followed;
    if (!magic && ::stat(name.c_str(), &followed) == 0 && !sameFile(followed, st)) {
        magic = true;
        st = followed;
    }
    if (magic) target_ = name;
    found_ = st;
    if (S_ISDIR(st.st_mode)) {
        refuse(textIsDirectory);
    } else if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
        kind_ = Kind::stream;
    } else if (S_ISREG(st.st_mode)) {
        kind_ = Kind::existingFile;
        inPlace_ = magic; // an open file named through /proc has no folder to replace it in
    } else {
        refuse(textNotAFile);
    }
}

ReplacingFile::~ReplacingFile() {
    discard();
}

void ReplacingFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (targetFd_ >= 0) ::close(targetFd_);
    targetFd_ = -1;
    if (!named_.empty()) ::unlink(named_.c_str());
    named_.clear();
}

bool ReplacingFile::open() {
    if (file_ || refused() || target_.empty()) return file_ != nullptr;
    if (kind_ == Kind::stream || inPlace_) return openInPlace();
    // A file the user may not write stays as it is, although its folder would allow replacing it.
    if (kind_ == Kind::existingFile && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS))
        return false;
    if (openBeside()) return true;
    // A folder the user may not write, holding a file the user may: the file is written where
    // it is, as the only way to save it at all.
    const bool folderLocked = errno == EACCES || errno == EPERM;
    if (kind_ == Kind::existingFile && folderLocked) {
        inPlace_ = true;
        return openInPlace();
    }
    return false;
}

// The new file beside the target: unnamed where the system offers it, so a save that is killed
// part-way leaves nothing behind.
bool ReplacingFile::openBeside() {
    const std::string folder = folderOf(target_);
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int tries = 0; fd < 0 && tries < 8; ++tries) {
            named_ = temporaryName(target_);
            fd = ::open(named_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd < 0) named_.clear();
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    if (fd < 0) return false;
    // The new file gets the old one's permissions, or those a newly created file would get.
    if (kind_ == Kind::existingFile) {
        ::fchmod(fd, found_.st_mode & 07777);
        // Owner and group stay where the user may keep them; otherwise the file is the user's.
        [[maybe_unused]] const int keptOwner = ::fchown(fd, found_.st_uid, found_.st_gid);
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int saved = errno;
        ::close(fd);
        discard();
        errno = saved;
        return false;
    }
    return true;
}

// Pipes, devices and files that cannot be replaced get the bytes only at commit; until then they
// wait in an unnamed buffer file, where the writers may also go back to fill in a length.
bool ReplacingFile::openInPlace() {
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    targetFd_ = ::open(target_.c_str(), flags);
    struct stat opened;
    if (targetFd_ < 0 || ::fstat(targetFd_, &opened) != 0 || !sameFile(opened, found_)) {
        discard(); // something else took the name since it was looked at
        return false;
    }
    file_ = std::tmpfile();
    if (!file_) discard();
    return file_ != nullptr;
}

bool ReplacingFile::commit() {
    if (!file_) return false;
    bool ok = std::ferror(file_) == 0 && std::fflush(file_) == 0;
    if (ok) ok = targetFd_ >= 0 ? copyToTarget() : linkIntoPlace();
    discard();
    return ok;
}

bool ReplacingFile::copyToTarget() {
    if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
    char buffer[8192];
    off_t total = 0;
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
        if (!writeAll(targetFd_, buffer, n)) return false;
        total += static_cast<off_t>(n);
    }
    if (std::ferror(file_)) return false;
    if (kind_ == Kind::stream) return true;
    return ::ftruncate(targetFd_, total) == 0 && ::fsync(targetFd_) == 0;
}

bool ReplacingFile::linkIntoPlace() {
    const int fd = ::fileno(file_);
    if (::fsync(fd) != 0) return false;
    if (named_.empty()) {
        // An unnamed file gets a name only for the moment it takes to rename it over the target.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int tries = 0; named_.empty() && tries < 8; ++tries) {
            const std::string name = temporaryName(target_);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
                named_ = name;
            else if (errno != EEXIST)
                return false;
        }
        if (named_.empty()) return false;
    }
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed || std::rename(named_.c_str(), target_.c_str()) != 0) return false;
    named_.clear();
    removeLeftovers(target_);
    return true;
}

} // namespace orvgs
