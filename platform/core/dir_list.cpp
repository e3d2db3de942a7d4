// DlgDirList and its kin: the directory lists of dialogs, filled from the host's folders.
#include "core/dos_pattern.h"
#include "core/dos_place.h"
#include "win/dirlist.h"
#include "win/files.h"
#include "win/user.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace win {
namespace {
using namespace detail;

bool isDirectory(const std::string& hostName) {
    struct stat st;
    return !hostName.empty() && ::stat(hostName.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool hasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

// Where a path spec leads: the drive, the directory and the pattern left of it.
struct Target {
    char drive = 'c';
    Components parts;
    std::string pattern;
};

Target resolve(const char* pathSpec) {
    DosPlace& p = dosPlace();
    Target t;
    std::string spec = pathSpec ? pathSpec : "";
    t.drive = p.drive;
    if (spec.size() >= 2 && std::isalpha(static_cast<unsigned char>(spec[0])) && spec[1] == ':') {
        t.drive = static_cast<char>(std::tolower(static_cast<unsigned char>(spec[0])));
        spec = spec.substr(2);
    }
    std::replace(spec.begin(), spec.end(), '/', '\\');
    const std::size_t cut = spec.rfind('\\');
    std::string directory = cut == std::string::npos ? "" : spec.substr(0, cut + 1);
    t.pattern = cut == std::string::npos ? spec : spec.substr(cut + 1);
    if (t.pattern == "." || t.pattern == "..") {
        directory += t.pattern;
        t.pattern.clear();
    }
    if (directory.empty() || directory[0] != '\\') t.parts = p.directories[t.drive];
    std::size_t pos = 0;
    while (pos < directory.size()) {
        std::size_t end = directory.find('\\', pos);
        if (end == std::string::npos) end = directory.size();
        const std::string part = directory.substr(pos, end - pos);
        if (part == "..") {
            if (!t.parts.empty()) t.parts.pop_back();
        } else if (!part.empty() && part != ".") {
            t.parts.push_back(part); // as typed: lowered, "Lieder" would lose to a "lieder"
        }
        pos = end + 1;
    }
    // A bare directory name lists that directory, as if "\*.*" followed it.
    if (!t.pattern.empty() && !hasWildcard(t.pattern)) {
        Components inner = t.parts;
        inner.push_back(t.pattern);
        if (isDirectory(hostPath(dosPath(t.drive, inner).c_str()))) {
            t.parts = inner;
            t.pattern.clear();
        }
    }
    if (t.pattern.empty()) t.pattern = "*.*";
    return t;
}

// Moves to the directory the path part names; false, with nothing changed, when it cannot be
// listed.
bool enter(const Target& t) {
    const std::string host = hostPath(dosPath(t.drive, t.parts).c_str());
    DIR* d = isDirectory(host) ? ::opendir(host.c_str()) : nullptr;
    if (!d) return false;
    ::closedir(d);
    // Relative names the program opens afterwards are meant from here, as under DOS.
    return enterPlace(t.drive, t.parts);
}

// The items of the current directory for the kind of list asked for.
std::vector<std::string> itemsFor(const Target& t, UINT type) {
    std::vector<std::string> items;
    if (type != (DDL_DRIVES | DDL_EXCLUSIVE)) {
        const std::string host = hostPath(dosPath(t.drive, t.parts).c_str());
        const bool files = !(type & DDL_EXCLUSIVE);
        // As the host spells them: a name shown folded would name another file, or none, on a
        // disk that tells cases apart.
        if (DIR* d = ::opendir(host.c_str())) {
            while (dirent* e = ::readdir(d)) {
                if (e->d_name[0] == '.') continue;
                const std::string name = e->d_name;
                const std::string full = host + (host == "/" ? "" : "/") + name;
                struct stat st;
                if (::stat(full.c_str(), &st) != 0) continue; // a link leading nowhere
                if (S_ISDIR(st.st_mode)) {
                    if (type & DDL_DIRECTORY) items.push_back("[" + name + "]");
                } else if (files && matchesDosPattern(t.pattern, name)) {
                    items.push_back(name);
                }
            }
            ::closedir(d);
        }
        if ((type & DDL_DIRECTORY) && !t.parts.empty()) items.push_back("[..]");
    }
    if (type & DDL_DRIVES)
        for (char drive : knownDrives())
            items.push_back(std::string("[-") + drive + "-]");
    return items;
}

// The text a list item stands for: a file as its name, "[name]" as "name\", "[-x-]" as "x:".
BOOL selectedText(std::string text, LPSTR buffer) {
    const std::size_t n = text.size();
    BOOL place = TRUE;
    if (n >= 5 && text[0] == '[' && text[1] == '-' && text[n - 2] == '-' && text[n - 1] == ']')
        text = std::string(1, text[2]) + ":";
    else if (n >= 2 && text[0] == '[' && text[n - 1] == ']')
        text = text.substr(1, n - 2) + "\\";
    else
        place = FALSE;
    // A name longer than the 128 bytes the caller holds gives nothing: cut, it would be another.
    if (text.size() > 127) {
        buffer[0] = '\0';
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return place;
}

BOOL listInto(HWND dialog, LPSTR pathSpec, int controlId, int staticId, UINT type, UINT reset,
              UINT add, UINT select) {
    const Target t = resolve(pathSpec);
    if (!enter(t)) return FALSE;
    if (controlId) {
        SendDlgItemMessage(dialog, controlId, reset, 0, 0);
        for (const std::string& item : itemsFor(t, type))
            SendDlgItemMessage(dialog, controlId, add, 0, reinterpret_cast<LPARAM>(item.c_str()));
        if (select) {
            const std::string current = std::string("[-") + t.drive + "-]";
            const LRESULT at =
                SendDlgItemMessage(dialog, controlId, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(current.c_str()));
            if (at >= 0) SendDlgItemMessage(dialog, controlId, select, static_cast<WPARAM>(at), 0);
        }
    }
    // The place entered, which holds the host's spelling of what was typed ("LIEDER").
    if (staticId)
        SetDlgItemText(dialog, staticId, dosPath(t.drive, dosPlace().directories[t.drive]).c_str());
    // Never longer than what came in, or "*.*" where nothing did; callers hold 128 bytes.
    if (pathSpec) std::strcpy(pathSpec, t.pattern.c_str());
    return TRUE;
}

BOOL selectFrom(HWND dialog, LPSTR buffer, int controlId, UINT getSel, UINT getLen, UINT getText) {
    buffer[0] = '\0';
    const LRESULT index = SendDlgItemMessage(dialog, controlId, getSel, 0, 0);
    if (index < 0) return FALSE;
    const LRESULT length =
        SendDlgItemMessage(dialog, controlId, getLen, static_cast<WPARAM>(index), 0);
    if (length < 0) return FALSE;
    std::string item(static_cast<std::size_t>(length) + 1, '\0');
    SendDlgItemMessage(dialog, controlId, getText, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(item.data()));
    item.resize(std::strlen(item.c_str()));
    return selectedText(item, buffer);
}

} // namespace

BOOL DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT type) {
    return listInto(dialog, pathSpec, listId, staticId, type, LB_RESETCONTENT, LB_ADDSTRING, 0);
}

BOOL DlgDirListComboBox(HWND dialog, LPSTR pathSpec, int comboId, int staticId, UINT type) {
    if ((type & DDL_DRIVES) && !(type & DDL_DIRECTORY)) type |= DDL_EXCLUSIVE;
    return listInto(dialog, pathSpec, comboId, staticId, type, CB_RESETCONTENT, CB_ADDSTRING,
                    CB_SETCURSEL);
}

BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listId) {
    return selectFrom(dialog, buffer, listId, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT);
}

BOOL DlgDirSelectComboBox(HWND dialog, LPSTR buffer, int comboId) {
    return selectFrom(dialog, buffer, comboId, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

} // namespace win
