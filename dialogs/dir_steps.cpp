// The drive check, the drive box, the existence and reading tests and the path arithmetic the
// file and directory dialogs share.
#include "dir_steps.h"

#include "dir_texts.h"
#include "ids.h"
#include "text_buffer.h"

#include <win/bwcc.h>
#include <win/dirlist.h>
#include <win/files.h>
#include <win/kernel.h>
#include <win/user.h>

#include <dirent.h>

#include <cctype>
#include <cerrno>
#include <vector>

namespace kxdialog {

void driveCheck() {
    char root[] = "a:\\";
    root[0] = static_cast<char>(root[0] + win::dosGetDisk());
    if (win::dosAccess(root) == 0) return;
    char windows[512] = {};
    const win::UINT n = win::GetWindowsDirectory(windows, sizeof windows);
    const char letter = n > 0 && n < sizeof windows ? windows[0] : 'c';
    win::dosSetDisk(std::tolower(static_cast<unsigned char>(letter)) - 'a');
}

void fillDriveBox(win::HWND dialog, const char* text) {
    char spec[] = "*.*";
    win::DlgDirListComboBox(dialog, spec, idDrives, idPath, win::DDL_DRIVES);
    selectDrive(dialog, text);
}

void selectDrive(win::HWND dialog, const char* text) {
    const bool named = text && text[0] != '\0' && text[1] == ':';
    char entry[] = "[-a-]";
    entry[2] = named ? text[0] : static_cast<char>('a' + win::dosGetDisk());
    const win::LRESULT at =
        win::SendDlgItemMessage(dialog, idDrives, win::CB_FINDSTRING, static_cast<win::WPARAM>(-1),
                                reinterpret_cast<win::LPARAM>(entry));
    if (at >= 0)
        win::SendDlgItemMessage(dialog, idDrives, win::CB_SETCURSEL, static_cast<win::WPARAM>(at),
                                0);
}

std::string currentDirectory() {
    std::string out = "a:\\";
    out[0] = static_cast<char>(out[0] + win::dosGetDisk());
    std::vector<char> dir(4096);
    if (win::dosGetCurDir(0, dir.data(), static_cast<int>(dir.size()))) {
        win::OemToAnsi(dir.data(), dir.data());
        out += dir.data();
    }
    return out;
}

Reach reachOf(const std::string& name) {
    std::string oem(name.size() + 1, '\0');
    win::AnsiToOem(name.c_str(), oem.data());
    if (win::dosAccess(oem.c_str()) == 0) return Reach::exists;
    return errno == ENOENT ? Reach::missing : Reach::barred;
}

bool isDirectory(const std::string& name) {
    if (reachOf(name) != Reach::exists) return false;
    std::string oem(name.size() + 1, '\0');
    win::AnsiToOem(name.c_str(), oem.data());
    const int attributes = win::dosGetAttributes(oem.c_str());
    return attributes >= 0 && (attributes & win::FA_DIREC);
}

bool canList(const std::string& name) {
    std::string oem(name.size() + 1, '\0');
    win::AnsiToOem(name.c_str(), oem.data());
    DIR* d = ::opendir(win::hostPath(oem.c_str()).c_str());
    if (!d) return false;
    ::closedir(d);
    return true;
}

void reportMissing(win::HWND dialog, Reach reach, bool directory) {
    const char* text = directory ? (reach == Reach::missing ? dirMissingText : dirBarredText)
                                 : (reach == Reach::missing ? fileMissingText : fileBarredText);
    win::BWCCMessageBox(dialog, text, dirErrorCaption, win::MB_OK | win::MB_ICONEXCLAMATION);
}

void reportDriveBarred(win::HWND dialog) {
    win::BWCCMessageBox(dialog, driveBarredText, dirErrorCaption,
                        win::MB_OK | win::MB_ICONEXCLAMATION);
}

void reportNotEntered(win::HWND dialog, const std::string& name) {
    std::string entry = name;
    while (!entry.empty() && entry.back() == '\\' && !isDriveRoot(entry))
        entry.pop_back();
    const Reach r = reachOf(entry);
    reportMissing(dialog, r == Reach::missing ? Reach::missing : Reach::barred, true);
}

std::string normalizedPath(const std::string& path) {
    std::string rest = path;
    std::string drive;
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    std::vector<std::string> parts;
    if (rest.empty() || rest[0] != '\\') {
        // Relative to the current directory of that drive ("d:musik"), or of the current one.
        const char letter =
            drive.empty() ? static_cast<char>('a' + win::dosGetDisk())
                          : static_cast<char>(std::tolower(static_cast<unsigned char>(drive[0])));
        if (drive.empty()) drive = std::string(1, letter) + ":";
        std::vector<char> dir(4096);
        if (win::dosGetCurDir(letter - 'a' + 1, dir.data(), static_cast<int>(dir.size()))) {
            win::OemToAnsi(dir.data(), dir.data());
            rest = std::string("\\") + dir.data() + "\\" + rest;
        } else {
            rest = "\\" + rest;
        }
    }
    std::size_t from = 0;
    while (from <= rest.size()) {
        const std::size_t end = std::min(rest.find('\\', from), rest.size());
        const std::string part = rest.substr(from, end - from);
        from = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out = drive + "\\";
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? "\\" : "") + parts[i];
    return out;
}

namespace {

std::string lowered(std::string text) {
    win::AnsiLower(text.data());
    return text;
}

} // namespace

std::string hostSpelling(const std::string& name) {
    std::string oem(name.size() + 1, '\0');
    win::AnsiToOem(name.c_str(), oem.data());
    const std::string host = win::hostPath(oem.c_str());
    if (host.empty()) return name;
    std::vector<char> spelled(host.size() + 1);
    win::OemToAnsi(host.c_str(), spelled.data());
    const std::string hostName = spelled.data();
    // The host path ends in the name's components, one for one, each resolved or as given.
    std::string out = name;
    std::size_t end = out.size(), hostEnd = hostName.size();
    while (end > 0) {
        const std::size_t cut = out.find_last_of("\\:", end - 1);
        const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
        if (start < end) {
            const std::size_t slash = hostName.rfind('/', hostEnd - 1);
            const std::size_t hostStart = slash == std::string::npos ? 0 : slash + 1;
            const std::string part = hostName.substr(hostStart, hostEnd - hostStart);
            // Only the same name in another case; anything else leaves the rest as given.
            if (part.size() != end - start ||
                lowered(part) != lowered(out.substr(start, end - start)))
                break;
            out.replace(start, end - start, part);
            if (slash == std::string::npos) break;
            hostEnd = slash;
        }
        if (cut == std::string::npos || out[cut] == ':') break;
        end = cut;
    }
    return out;
}

std::string itemText(win::HWND dialog, int id, std::size_t max) {
    std::vector<char> text(max + 1);
    win::GetDlgItemText(dialog, id, text.data(), static_cast<int>(text.size()));
    return wholeLetters(text.data(), max);
}

bool isDriveRoot(const std::string& text) {
    return text.size() == 3 && text[0] != '\0' && text[1] == ':' && text[2] == '\\';
}

bool isBareDrive(const std::string& text) {
    return text.size() == 2 && text[0] != '\0' && text[1] == ':';
}

} // namespace kxdialog
