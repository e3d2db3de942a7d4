// The current drive and directories, and the run-time library's calls that read and move them.
#include "core/dos_place.h"

#include "core/config.h"
#include "win/dirlist.h"
#include "win/files.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace win::detail {

DosPlace& dosPlace() {
    static DosPlace p = [] {
        DosPlace start;
        // Drive c: is the host's root, so the working directory is already a c: path.
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd)) {
            Components parts;
            std::string part;
            for (const char* c = cwd;; ++c) {
                if (*c == '/' || *c == '\0') {
                    if (!part.empty()) parts.push_back(part);
                    part.clear();
                    if (*c == '\0') break;
                } else {
                    part += *c;
                }
            }
            start.directories['c'] = parts;
        }
        return start;
    }();
    return p;
}

std::string dosPath(char drive, const Components& parts) {
    std::string out{drive, ':'};
    if (parts.empty()) return out + "\\";
    for (const std::string& part : parts)
        out += "\\" + part;
    return out;
}

std::vector<char> knownDrives() {
    std::vector<char> drives;
    for (char d = 'a'; d <= 'z'; ++d)
        if (isKnownDrive(d)) drives.push_back(d);
    return drives;
}

bool isKnownDrive(char drive) {
    return drive == 'c' || !configString("drives", std::string(1, drive), "").empty();
}

bool enterPlace(char drive, const Components& parts) {
    const std::string host = hostPath(dosPath(drive, parts).c_str());
    struct stat st;
    if (host.empty() || ::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (::chdir(host.c_str()) != 0) return false;
    // Kept as the host spells them: folded, "Lieder" would come back as a "lieder" beside it.
    Components spelled = parts;
    std::size_t end = host.size();
    for (std::size_t i = parts.size(); i-- > 0 && end > 0;) {
        const std::size_t slash = host.rfind('/', end - 1);
        if (slash == std::string::npos) break;
        spelled[i] = host.substr(slash + 1, end - slash - 1);
        end = slash;
    }
    DosPlace& p = dosPlace();
    p.drive = drive;
    p.directories[drive] = spelled;
    return true;
}

} // namespace win::detail

namespace win {
using namespace detail;

std::string getCurrentDosDirectory() {
    const DosPlace& p = dosPlace();
    const auto it = p.directories.find(p.drive);
    return dosPath(p.drive, it == p.directories.end() ? Components{} : it->second);
}

int dosGetDisk() {
    return dosPlace().drive - 'a';
}

BOOL dosSetDisk(int drive) {
    if (drive < 0 || drive > 25) return FALSE;
    const char letter = static_cast<char>('a' + drive);
    if (!isKnownDrive(letter)) return FALSE;
    DosPlace& p = dosPlace();
    if (enterPlace(letter, p.directories[letter])) return TRUE;
    // A directory removed meanwhile: the drive is entered at its root.
    return enterPlace(letter, {}) ? TRUE : FALSE;
}

BOOL dosGetCurDir(int drive, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return FALSE;
    buffer[0] = '\0';
    DosPlace& p = dosPlace();
    const char letter = drive == 0 ? p.drive : static_cast<char>('a' + drive - 1);
    if (drive < 0 || drive > 26 || !isKnownDrive(letter)) return FALSE;
    std::string out;
    for (const std::string& part : p.directories[letter])
        out += (out.empty() ? "" : "\\") + part;
    if (static_cast<int>(out.size()) >= size) return FALSE;
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return TRUE;
}

} // namespace win
