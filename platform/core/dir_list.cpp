#include "core/config.h"
#include "core/text_fold.h"
#include "win/dirlist.h"
#include "win/files.h"
#include "win/user.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win {
namespace {

using Components = std::vector<std::string>;

struct DosPlace {
    char drive = 'c';
    std::map<char, Components> directories; // a drive not yet visited stands at its root
    bool started = false;
};

DosPlace& place() {
    static DosPlace p;
    if (!p.started) {
        p.started = true;
        // Drive c: is the host's root, so the working directory is already a c: path.
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd)) {
            Components parts;
            std::string part;
            for (const char* c = cwd;; ++c) {
                if (*c == '/' || *c == '\0') {
                    if (!part.empty()) parts.push_back(detail::foldCase(part));
                    part.clear();
                    if (*c == '\0') break;
                } else {
                    part += *c;
                }
            }
            p.directories['c'] = parts;
        }
    }
    return p;
}

std::string dosPath(char drive, const Components& parts) {
    std::string out{drive, ':'};
    if (parts.empty()) return out + "\\";
    for (const std::string& part : parts)
        out += "\\" + part;
    return out;
}

bool isDirectory(const std::string& hostName) {
    struct stat st;
    return !hostName.empty() && ::stat(hostName.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool hasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

// DOS wildcards on already folded texts: "*" any run, "?" one character; "*.*" takes every name,
// with or without an extension.
bool matches(const char* pattern, const char* name) {
    if (std::strcmp(pattern, "*.*") == 0) return true;
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starP = pattern++;
            starN = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (starP) {
            pattern = starP + 1;
            name = ++starN;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// The mapped drives besides c:, in letter order.
std::vector<char> mappedDrives() {
    std::vector<char> drives;
    for (char d = 'a'; d <= 'z'; ++d)
        if (d != 'c' && !detail::configString("drives", std::string(1, d), "").empty())
            drives.push_back(d);
    return drives;
}

void addItem(HWND dialog, int listId, const std::string& text) {
    SendDlgItemMessage(dialog, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

BOOL DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT type) {
    DosPlace& p = place();
    std::string spec = pathSpec ? pathSpec : "";
    char drive = p.drive;
    if (spec.size() >= 2 && std::isalpha(static_cast<unsigned char>(spec[0])) && spec[1] == ':') {
        drive = static_cast<char>(std::tolower(static_cast<unsigned char>(spec[0])));
        spec = spec.substr(2);
    }
    std::replace(spec.begin(), spec.end(), '/', '\\');
    const std::size_t cut = spec.rfind('\\');
    std::string directory = cut == std::string::npos ? "" : spec.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? spec : spec.substr(cut + 1);
    if (pattern == "." || pattern == "..") {
        directory += pattern;
        pattern.clear();
    }

    Components parts;
    if (directory.empty() || directory[0] != '\\') parts = p.directories[drive];
    std::size_t pos = 0;
    while (pos < directory.size()) {
        std::size_t end = directory.find('\\', pos);
        if (end == std::string::npos) end = directory.size();
        const std::string part = directory.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(detail::foldCase(part));
        }
        pos = end + 1;
    }
    // A bare directory name lists that directory, as if "\*.*" followed it.
    if (!pattern.empty() && !hasWildcard(pattern)) {
        Components inner = parts;
        inner.push_back(detail::foldCase(pattern));
        if (isDirectory(hostPath(dosPath(drive, inner).c_str()))) {
            parts = inner;
            pattern.clear();
        }
    }
    if (pattern.empty()) pattern = "*.*";

    const std::string host = hostPath(dosPath(drive, parts).c_str());
    if (!isDirectory(host)) return FALSE;
    DIR* d = ::opendir(host.c_str());
    if (!d) return FALSE;

    // Relative names the program opens afterwards are meant from here, as under DOS.
    if (::chdir(host.c_str()) != 0) {
        ::closedir(d);
        return FALSE;
    }
    p.drive = drive;
    p.directories[drive] = parts;

    const std::string folded = detail::foldCase(pattern);
    std::vector<std::string> items;
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const std::string name = detail::foldCase(e->d_name);
        const std::string full = host + (host == "/" ? "" : "/") + e->d_name;
        if (isDirectory(full)) {
            if (type & DDL_DIRECTORY) items.push_back("[" + name + "]");
        } else if (matches(folded.c_str(), name.c_str())) {
            items.push_back(name);
        }
    }
    ::closedir(d);
    if ((type & DDL_DIRECTORY) && !parts.empty()) items.push_back("[..]");
    if (type & DDL_DRIVES) {
        items.push_back("[-c-]");
        for (char m : mappedDrives())
            items.push_back(std::string("[-") + m + "-]");
    }

    if (listId) {
        SendDlgItemMessage(dialog, listId, LB_RESETCONTENT, 0, 0);
        for (const std::string& item : items)
            addItem(dialog, listId, item);
    }
    if (staticId) SetDlgItemText(dialog, staticId, dosPath(drive, parts).c_str());
    if (pathSpec) std::strcpy(pathSpec, pattern.c_str()); // never longer than what came in
    return TRUE;
}

BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listId) {
    buffer[0] = '\0';
    const LRESULT index = SendDlgItemMessage(dialog, listId, LB_GETCURSEL, 0, 0);
    if (index < 0) return FALSE;
    char item[256] = {};
    if (SendDlgItemMessage(dialog, listId, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >=
        static_cast<LRESULT>(sizeof item))
        return FALSE;
    SendDlgItemMessage(dialog, listId, LB_GETTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(item));
    std::string text = item;
    const std::size_t n = text.size();
    if (n >= 5 && text[0] == '[' && text[1] == '-' && text[n - 2] == '-' && text[n - 1] == ']') {
        text = std::string(1, text[2]) + ":";
    } else if (n >= 2 && text[0] == '[' && text[n - 1] == ']') {
        text = text.substr(1, n - 2) + "\\";
    } else {
        text = text.substr(0, 127);
        std::strcpy(buffer, text.c_str());
        return FALSE;
    }
    text = text.substr(0, 127);
    std::strcpy(buffer, text.c_str());
    return TRUE;
}

std::string getCurrentDosDirectory() {
    const DosPlace& p = place();
    const auto it = p.directories.find(p.drive);
    return dosPath(p.drive, it == p.directories.end() ? Components{} : it->second);
}

} // namespace win
