// The DOS names of files on the host: the drive mapping, opening, and the access checks.
#include "win/files.h"
#include "core/config.h"
#include "core/text_fold.h"

#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace win {
namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// An entry of exactly that spelling, also a link that leads nowhere: it bears the name.
bool present(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

NameMatching matching = NameMatching::dosStyle;

// The entry of dir that name stands for: its exact spelling when present, else the one entry
// equal to it without regard to case, else name itself (a new name keeps the typed spelling).
// False when several entries differ from name only in case: guessed, one of them would be
// overwritten or read in place of another.
bool matchCase(const std::string& dir, const std::string& name, std::string* found) {
    *found = name;
    if (matching == NameMatching::exact || name == "." || name == ".." || present(dir + "/" + name))
        return true;
    DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
    if (!d) return true;
    const std::string want = detail::foldCase(name);
    int matches = 0;
    while (dirent* e = ::readdir(d)) {
        if (detail::foldCase(e->d_name) != want) continue;
        if (++matches == 1) *found = e->d_name;
    }
    ::closedir(d);
    if (matches > 1) {
        *found = name;
        return false;
    }
    return true;
}

// "\a\..\..\b" as DOS reads it: ".." at the drive's root stays at the root, so a name on a
// mapped drive never leaves the drive's folder.
std::string withinDrive(const std::string& in) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= in.size()) {
        std::size_t slash = in.find('/', pos);
        if (slash == std::string::npos) slash = in.size();
        const std::string part = in.substr(pos, slash - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = slash + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

} // namespace

std::string hostPath(const char* name) {
    std::string in = name ? name : "";
    std::string root;
    bool onDrive = false;
    if (in.size() >= 2 && std::isalpha(static_cast<unsigned char>(in[0])) && in[1] == ':') {
        onDrive = true;
        const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(in[0])));
        root = drive == 'c' ? "" : detail::configString("drives", std::string(1, drive), "");
        if (drive != 'c' && root.empty()) root = std::string("/") + drive; // an unmapped drive
        in = in.substr(2);
        if (!root.empty() && root.back() == '/') root.pop_back();
        if (in.empty() || (in[0] != '\\' && in[0] != '/')) in = "/" + in;
    }
    for (char& c : in)
        if (c == '\\') c = '/';
    if (onDrive) in = withinDrive(in);
    const std::string whole = root + in;
    if (whole.empty() || present(whole)) return whole;

    // Resolve component by component, so "C:\HOME\ANNA\LIED.ORV" finds /home/anna/lied.orv.
    std::string out = root;
    std::size_t pos = 0;
    if (!in.empty() && in[0] != '/') out = ".";
    while (pos <= in.size()) {
        const std::size_t slash = in.find('/', pos);
        const std::string part =
            in.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!part.empty()) {
            std::string entry;
            if (!matchCase(out, part, &entry)) {
                errno = ENOTUNIQ;
                return "";
            }
            out += "/" + entry;
        }
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    if (out.rfind("./", 0) == 0) out = out.substr(2);
    return out;
}

void setNameMatching(NameMatching how) {
    matching = how;
}

std::FILE* dosOpen(const char* name, const char* mode) {
    const std::string path = hostPath(name);
    return path.empty() ? nullptr : std::fopen(path.c_str(), mode);
}

bool dosExists(const char* name) {
    const std::string path = hostPath(name);
    return !path.empty() && exists(path);
}

namespace {

// The barred ways before the host is asked: a drive that is not there, or not ready.
bool driveUnreachable(const char* name) {
    if (!name || !std::isalpha(static_cast<unsigned char>(name[0])) || name[1] != ':') return false;
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (drive == 'c') return false;
    const std::string root = detail::configString("drives", std::string(1, drive), "");
    struct stat st;
    return root.empty() || ::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

int failWith(int error) {
    errno = error == ENOENT || error == ENOTDIR ? ENOENT : EACCES;
    return -1;
}

} // namespace

int dosAccess(const char* name) {
    if (!name || !*name) return failWith(ENOENT);
    if (driveUnreachable(name)) return failWith(EACCES);
    const std::string path = hostPath(name);
    if (path.empty()) return failWith(EACCES); // several names fit: none of them is meant
    if (::access(path.c_str(), F_OK) == 0) return 0;
    return failWith(errno);
}

int dosGetAttributes(const char* name) {
    if (dosAccess(name) != 0) return -1;
    const std::string path = hostPath(name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return failWith(errno);
    int attributes = S_ISDIR(st.st_mode) ? FA_DIREC : FA_ARCH;
    if (::access(path.c_str(), W_OK) != 0) attributes |= FA_RDONLY;
    const std::size_t slash = path.find_last_of('/');
    const std::string last = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (last.size() > 1 && last[0] == '.' && last != "..") attributes |= FA_HIDDEN;
    return attributes;
}

} // namespace win
