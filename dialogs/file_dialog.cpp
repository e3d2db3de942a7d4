// The file selection dialog: it moves through directories by moving the current directory, as
// the directory lists do, and leaves it at the chosen one.
#include "kxdialog/file_dialog.h"

#include "dir_steps.h"
#include "ids.h"
#include "library.h"
#include "text_buffer.h"

#include <win/bwcc.h>
#include <win/dirlist.h>
#include <win/files.h>
#include <win/kernel.h>
#include <win/user.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace kxdialog {
namespace {

constexpr const char* allFilesName = "Alle Dateien";
constexpr const char* allFilesPattern = "*";
constexpr std::size_t fieldMax = 126;  // texts read from the name field and the path display
constexpr std::size_t nameLimit = 120; // what the user may type into the name field
constexpr std::size_t typeLineMax = 143;

// The record of the one file dialog that may be open, and its two buffers.
struct FileDialog {
    DateiDlgInfo* info = nullptr;
    TextBuffer file{nullptr, 0};
    TextBuffer path{nullptr, 0};
    // The pattern the user typed last ("*.mid"): it filters the lists wherever the dialog goes,
    // until a type is chosen. Empty: the type's pattern does.
    std::string typedPattern;
};
FileDialog* slot = nullptr;

const char* patternOf(const DateiDlgInfo& info, int type) {
    const char* p = type >= 0 && type < info.typeCount ? info.typePatterns[type] : nullptr;
    return p ? p : allFilesPattern;
}

// The pattern of the type box's selection, or of "Alle Dateien", the last entry, when none.
std::string selectedPattern(win::HWND dialog) {
    const FileDialog& d = *slot;
    const auto selected =
        static_cast<int>(win::SendDlgItemMessage(dialog, idTypes, win::CB_GETCURSEL, 0, 0));
    return patternOf(*d.info, selected >= 0 ? selected : d.info->typeCount - 1);
}

// What the file list is filtered by: the pattern typed last, else the selected type's.
std::string activePattern(win::HWND dialog) {
    return slot->typedPattern.empty() ? "*." + selectedPattern(dialog) : slot->typedPattern;
}

void showName(win::HWND dialog) {
    TextBuffer& file = slot->file;
    if (!file.has("*?"))
        if (char* semicolon = std::strchr(file.data(), ';')) *semicolon = '\0';
    win::SetDlgItemText(dialog, idName, file.data());
    win::SendDlgItemMessage(dialog, idName, win::EM_SETSEL, 0, win::MAKELONG(0, 32767));
}

// The whole patterns a pattern of several stands for: a part without a "." of its own is an
// extension behind the first part's name ("*.mid;syx": "*.mid", "*.syx"); a part with one
// ("*.mid;*.syx"), or any part when the first has no "." ("lied*;song*"), is a pattern itself.
std::vector<std::string> patternsOf(const std::string& pattern) {
    std::vector<std::string> out;
    const std::string first = pattern.substr(0, pattern.find(';'));
    const std::size_t dot = first.rfind('.');
    const std::string prefix = dot == std::string::npos ? "" : first.substr(0, dot + 1);
    std::size_t from = 0;
    while (from <= pattern.size()) {
        const std::size_t end = std::min(pattern.find(';', from), pattern.size());
        const std::string part = pattern.substr(from, end - from);
        if (!part.empty())
            out.push_back(from == 0 || part.find('.') != std::string::npos ? part : prefix + part);
        from = end + 1;
    }
    return out;
}

// The plain files of the current directory matching any of the patterns, one search each, each
// file once and as the host spells it.
void listSeveral(win::HWND dialog, const std::string& pattern) {
    win::SendDlgItemMessage(dialog, idFiles, win::LB_RESETCONTENT, 0, 0);
    std::set<std::string> listed;
    std::string last;
    for (const std::string& each : patternsOf(pattern)) {
        last = each;
        std::string oem(each.size() + 1, '\0');
        win::AnsiToOem(each.c_str(), oem.data());
        win::DosFind found;
        for (int r = win::dosFindFirst(oem.c_str(), &found, 0); r == 0;
             r = win::dosFindNext(&found)) {
            char name[sizeof found.name];
            win::OemToAnsi(found.name, name);
            if (!listed.insert(name).second) continue;
            win::SendDlgItemMessage(dialog, idFiles, win::LB_ADDSTRING, 0,
                                    reinterpret_cast<win::LPARAM>(name));
        }
    }
    slot->path.set(last);
}

// Lists the directory the directory buffer names, or leaves everything when it cannot.
bool refreshLists(win::HWND dialog) {
    TextBuffer& path = slot->path;
    if (!path.has("*?")) path.append(activePattern(dialog));
    const std::string text = path.str();
    if (text.size() >= 2 && text[1] == ':') selectDrive(dialog, text.c_str());
    if (!win::DlgDirList(dialog, path.data(), idDirs, idPath,
                         win::DDL_DIRECTORY | win::DDL_EXCLUSIVE)) {
        selectDrive(dialog, nullptr); // the box shows the drive the dialog is on, not the one tried
        return false;
    }
    if (std::strchr(path.data(), ';'))
        listSeveral(dialog, path.str());
    else
        win::DlgDirList(dialog, path.data(), idFiles, idPath, 0);
    return true;
}

// 1: the name field holds a name to accept; 0: it led somewhere else, the dialog stays.
int readNameField(win::HWND dialog) {
    TextBuffer& file = slot->file;
    TextBuffer& path = slot->path;
    int result = 1;
    file.set(itemText(dialog, idName, fieldMax));
    const std::string text = file.str();
    const std::size_t slash = text.rfind('\\');
    if (file.has("*?")) {
        path.set(text);
        std::size_t cut = text.find_last_of("\\:");
        cut = cut == std::string::npos ? 0 : cut + 1;
        if (refreshLists(dialog)) slot->typedPattern = text.substr(cut);
        result = 0;
        if (slash != std::string::npos) file.set(text.substr(slash + 1));
    } else if (slash != std::string::npos) {
        path.set(text.substr(0, slash + 1));
        file.set(text.substr(slash + 1));
        refreshLists(dialog);
    } else {
        path.set(text);
        if (isBareDrive(text)) path.append("\\");
        if (isDirectory(path.str())) {
            if (!isDriveRoot(path.str())) path.append("\\");
            refreshLists(dialog);
            file.set(activePattern(dialog)); // what the lists now show
            result = 0;
        } else if (isBareDrive(text)) {
            reportDriveBarred(dialog); // not a file's name either
            file.set(activePattern(dialog));
            result = 0;
        }
    }
    if (file.empty()) {
        file.set(activePattern(dialog));
        result = 0;
    }
    showName(dialog);
    return result;
}

void changeType(win::HWND dialog, const std::string& pattern) {
    TextBuffer& file = slot->file;
    if (pattern != "*") {
        readNameField(dialog);
        const std::string name = file.str();
        const std::size_t dot = name.find('.');
        file.set((dot == std::string::npos ? name : name.substr(0, dot)) + "." + pattern);
        showName(dialog);
    }
    slot->typedPattern.clear(); // the type chosen filters from now on
    slot->path.set("*." + pattern);
    refreshLists(dialog);
}

void start(win::HWND dialog) {
    FileDialog& d = *slot;
    DateiDlgInfo& info = *d.info;
    driveCheck();
    if (info.caption) win::SetWindowText(dialog, info.caption);
    info.typeCount = std::clamp<std::int16_t>(info.typeCount, 0, 9);
    info.typeIndex = std::clamp<std::int16_t>(info.typeIndex, 0, info.typeCount);
    info.typeNames[info.typeCount] = allFilesName;
    info.typePatterns[info.typeCount] = allFilesPattern;
    ++info.typeCount;

    for (int t = 0; t < info.typeCount; ++t) {
        const char* name = info.typeNames[t] ? info.typeNames[t] : "";
        const std::string line =
            wholeLetters(std::string(name) + "  (*." + patternOf(info, t) + ")", typeLineMax);
        win::SendDlgItemMessage(dialog, idTypes, win::CB_ADDSTRING, 0,
                                reinterpret_cast<win::LPARAM>(line.c_str()));
    }
    win::SendDlgItemMessage(dialog, idTypes, win::CB_SETCURSEL,
                            static_cast<win::WPARAM>(info.typeIndex), 0);
    const std::string pattern = patternOf(info, info.typeIndex);

    const std::string given = d.file.str();
    if (const std::size_t slash = given.rfind('\\'); slash != std::string::npos) {
        if (isDirectory(given)) {
            d.path.set(given);
            d.file.set("");
        } else {
            d.path.set(given.substr(0, slash));
            d.file.set(given.substr(slash + 1));
        }
    }
    if (d.file.empty()) d.file.set("*." + pattern);
    if (isBareDrive(d.path.str())) d.path.append("\\");
    // A name that is no directory would leave the lists empty: it starts in the current one.
    std::string dir = d.path.str();
    if (dir.empty() || !isDirectory(dir)) dir = currentDirectory();
    const std::string suffix = (dir.back() == '\\' ? "*." : "\\*.") + pattern;
    if (dir.size() + suffix.size() < d.path.size()) {
        d.path.set(dir + suffix);
    } else {
        // Cut to fit the working space the name would lead elsewhere: the directory is entered
        // first and then listed by the pattern alone.
        std::vector<char> spec(dir.begin(), dir.end());
        spec.resize(spec.size() + 4, '\0');
        win::DlgDirList(dialog, spec.data(), 0, 0, 0);
        d.path.set("*." + pattern);
    }

    fillDriveBox(dialog, d.path.data());
    showName(dialog);
    if (!refreshLists(dialog)) { // a directory that cannot be listed: the current one is
        d.path.set("*." + pattern);
        refreshLists(dialog);
    }
    win::SendDlgItemMessage(dialog, idName, win::EM_LIMITTEXT, nameLimit, 0);
}

win::BOOL ok(win::HWND dialog) {
    FileDialog& d = *slot;
    if (win::SendDlgItemMessage(dialog, idDirs, win::LB_GETCURSEL, 0, 0) >= 0) {
        win::PostMessage(dialog, win::WM_COMMAND, idDirs,
                         win::MAKELONG(win::GetDlgItem(dialog, idDirs), win::LBN_DBLCLK));
        return win::TRUE;
    }
    // A name longer than what is read from the field would be taken cut, as another file's.
    if (static_cast<std::size_t>(win::GetWindowTextLength(win::GetDlgItem(dialog, idName))) >
        fieldMax) {
        reportMissing(dialog, Reach::barred, false);
        return win::TRUE;
    }
    if (readNameField(dialog) == 0 || d.file.empty()) return win::FALSE;

    // The whole directory must fit the caller's buffer; a cut one would name another.
    const win::HWND display = win::GetDlgItem(dialog, idPath);
    std::string dir = itemText(dialog, idPath, fieldMax);
    if (dir.find("...") != std::string::npos ||
        static_cast<std::size_t>(win::GetWindowTextLength(display)) > fieldMax)
        dir = currentDirectory();
    if (dir.size() > fieldMax) {
        reportMissing(dialog, Reach::barred, true);
        return win::TRUE;
    }
    d.path.set(dir);
    // Returned as the host spells it: "lied.orv" typed names Lied.orv, and a caller on a disk
    // that tells cases apart must be handed that name to find it.
    const std::string typed = d.file.str();
    if (reachOf(typed) == Reach::exists) {
        d.file.set(hostSpelling(typed));
    } else if (const std::size_t blank = typed.find(' '); blank != std::string::npos) {
        d.file.set(hostSpelling(typed.substr(0, blank)) + typed.substr(blank));
    }

    const std::uint16_t flags = d.info->flags;
    if (flags & (DDF_FILEMUSTEXIST | DDF_DIRMUSTEXIST)) {
        if (const Reach r = reachOf(d.path.str()); r != Reach::exists) {
            reportMissing(dialog, r, true);
            return win::TRUE;
        }
    }
    if (flags & DDF_FILEMUSTEXIST) {
        // The name up to its first blank, so that arguments may follow it; a host name that has
        // blanks of its own passes whole.
        const std::string name = d.file.str();
        Reach r = reachOf(name);
        if (r != Reach::exists) r = reachOf(name.substr(0, name.find(' ')));
        if (r != Reach::exists) {
            reportMissing(dialog, r, false);
            return win::TRUE;
        }
    }
    if (!(flags & DDF_KEEPROOTSLASH) && isDriveRoot(d.path.str())) d.path.data()[2] = '\0';
    win::EndDialog(dialog, 1);
    return win::TRUE;
}

win::BOOL command(win::HWND dialog, int id, win::UINT code) {
    FileDialog& d = *slot;
    switch (id) {
    case win::IDOK:
        return ok(dialog);
    case win::IDCANCEL:
        win::EndDialog(dialog, 0);
        return win::TRUE;
    case idTypes:
        if (code == win::CBN_SELCHANGE) {
            const auto selected =
                static_cast<int>(win::SendDlgItemMessage(dialog, idTypes, win::CB_GETCURSEL, 0, 0));
            if (selected >= 0) changeType(dialog, patternOf(*d.info, selected));
        }
        return win::TRUE;
    case idFiles:
        if (code == win::LBN_DBLCLK) win::PostMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
        if (code == win::LBN_SELCHANGE || code == win::LBN_DBLCLK) {
            win::DlgDirSelect(dialog, d.file.data(), idFiles);
            showName(dialog);
            return win::TRUE;
        }
        if (code == win::LBN_KILLFOCUS) {
            win::SendDlgItemMessage(dialog, idFiles, win::LB_SETCURSEL,
                                    static_cast<win::WPARAM>(-1), 0);
            return win::TRUE;
        }
        return win::FALSE;
    case idDirs:
        if (code == win::LBN_DBLCLK) {
            win::DlgDirSelect(dialog, d.path.data(), idDirs);
            const std::string entered = d.path.str();
            if (!refreshLists(dialog)) reportNotEntered(dialog, entered);
            return win::TRUE;
        }
        if (code == win::LBN_KILLFOCUS) {
            win::SendDlgItemMessage(dialog, idDirs, win::LB_SETCURSEL, static_cast<win::WPARAM>(-1),
                                    0);
            return win::TRUE;
        }
        return win::FALSE;
    case idDrives:
        if (code != win::CBN_SELCHANGE) return win::FALSE;
        win::DlgDirSelectComboBox(dialog, d.path.data(), idDrives);
        if (!refreshLists(dialog)) reportDriveBarred(dialog);
        showName(dialog);
        return win::TRUE;
    default:
        return win::FALSE;
    }
}

} // namespace

win::BOOL DATEIPROC(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (!slot) return win::FALSE;
    switch (message) {
    case win::WM_INITDIALOG:
        start(dialog);
        return win::TRUE;
    case win::WM_COMMAND:
        return command(dialog, wParam, win::HIWORD(lParam));
    default:
        return win::FALSE;
    }
}

} // namespace kxdialog

extern "C" std::int16_t dlgDatei(win::HWND parent, DateiDlgInfo* info) {
    using namespace kxdialog;
    if (!info || !info->file || !info->path || slot) return -1;
    // The buffers hold 128 bytes and the longest pattern, the least a caller must give.
    const int types = std::clamp<int>(info->typeCount, 0, 9);
    std::size_t longest = std::strlen(allFilesPattern);
    for (int t = 0; t < types; ++t)
        if (info->typePatterns[t]) longest = std::max(longest, std::strlen(info->typePatterns[t]));
    FileDialog dialog{
        info, TextBuffer(info->file, 128 + longest), TextBuffer(info->path, 128 + longest), {}};
    slot = &dialog;
    const auto proc = reinterpret_cast<win::DLGPROC>(
        win::MakeProcInstance(reinterpret_cast<win::FARPROC>(DATEIPROC), libInstance()));
    const int result =
        win::BWCCDialogBox(libInstance(), win::MAKEINTRESOURCE(fileDialogId), parent, proc);
    win::FreeProcInstance(reinterpret_cast<win::FARPROC>(proc));
    slot = nullptr;
    return static_cast<std::int16_t>(result);
}
