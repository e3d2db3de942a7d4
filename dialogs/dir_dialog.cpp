// The directory selection dialog: OK accepts the current directory, or the typed one once it
// exists; a typed drive or a name ending in "\" only moves there.
#include "kxdialog/dir_dialog.h"

#include "dir_steps.h"
#include "ids.h"
#include "library.h"
#include "text_buffer.h"

#include <win/bwcc.h>
#include <win/dirlist.h>
#include <win/kernel.h>
#include <win/user.h>

namespace kxdialog {
namespace {

constexpr std::size_t bufferSize = 128;
constexpr std::size_t textMax = 126; // texts read from the name field, and the composed name
constexpr std::size_t nameLimit = 127;

// The buffer of the one directory dialog that may be open; the file dialog has its own slot.
TextBuffer* slot = nullptr;

// False when the directory or drive could not be entered; the box then shows the drive the
// dialog stays on.
bool refreshDirectories(win::HWND dialog) {
    const bool entered = win::DlgDirList(dialog, slot->data(), idDirs, idPath,
                                         win::DDL_DIRECTORY | win::DDL_EXCLUSIVE) != 0;
    if (!entered) selectDrive(dialog, nullptr);
    win::SetDlgItemText(dialog, idName, "");
    return entered;
}

void start(win::HWND dialog) {
    TextBuffer& dir = *slot;
    driveCheck();
    if (!isDirectory(dir.str())) dir.set("");
    win::SendDlgItemMessage(dialog, idName, win::EM_LIMITTEXT, nameLimit, 0);
    fillDriveBox(dialog, dir.data());
    refreshDirectories(dialog);
}

void ok(win::HWND dialog) {
    TextBuffer& dir = *slot;
    if (win::SendDlgItemMessage(dialog, idDirs, win::LB_GETCURSEL, 0, 0) >= 0) {
        win::PostMessage(dialog, win::WM_COMMAND, idDirs,
                         win::MAKELONG(win::GetDlgItem(dialog, idDirs), win::LBN_DBLCLK));
        return;
    }
    // The field takes one more than is read from it: cut, the name would be another's.
    if (static_cast<std::size_t>(win::GetWindowTextLength(win::GetDlgItem(dialog, idName))) >
        textMax) {
        reportMissing(dialog, Reach::barred, true);
        return;
    }
    const std::string text = itemText(dialog, idName, textMax);
    dir.set(text);
    const std::size_t n = text.size();
    if ((n > 0 && text.back() == '\\' && !isDriveRoot(text)) || isBareDrive(text)) {
        selectDrive(dialog, dir.data());
        if (!refreshDirectories(dialog) && isBareDrive(text)) reportDriveBarred(dialog);
        return;
    }
    if (!(n >= 2 && text[0] != '\0' && text[1] == ':')) {
        std::string composed = currentDirectory();
        const bool root = isDriveRoot(composed);
        if (!root) composed += '\\';
        composed += text;
        if (text.empty() && !root) composed.pop_back();
        // Cut to fit, the name would be another directory's: it is refused instead.
        if (composed.size() > textMax) {
            reportMissing(dialog, Reach::barred, true);
            return;
        }
        dir.set(composed);
    }
    // "..\.." and "." steps are taken, so the caller gets the directory itself.
    const std::string whole = normalizedPath(dir.str());
    if (whole.size() > textMax) {
        reportMissing(dialog, Reach::barred, true);
        return;
    }
    dir.set(whole);
    if (const Reach r = reachOf(dir.str()); r != Reach::exists) {
        reportMissing(dialog, r, true);
        return;
    }
    // As the host spells it, so that a caller on a disk that tells cases apart finds it.
    dir.set(hostSpelling(dir.str()));
    // A directory the user cannot read would give the caller a place nothing can be found in.
    if (isDirectory(dir.str()) && !canList(dir.str())) {
        reportMissing(dialog, Reach::barred, true);
        return;
    }
    win::EndDialog(dialog, 1);
}

win::BOOL command(win::HWND dialog, int id, win::UINT code) {
    switch (id) {
    case win::IDOK:
        ok(dialog);
        return win::TRUE;
    case win::IDCANCEL:
        win::EndDialog(dialog, 0);
        return win::TRUE;
    case idDirs:
        if (code == win::LBN_DBLCLK) {
            win::DlgDirSelect(dialog, slot->data(), idDirs);
            const std::string entered = slot->str();
            if (!refreshDirectories(dialog)) reportNotEntered(dialog, entered);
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
        win::DlgDirSelectComboBox(dialog, slot->data(), idDrives);
        if (!refreshDirectories(dialog)) reportDriveBarred(dialog);
        return win::TRUE;
    default:
        return win::FALSE;
    }
}

} // namespace

win::BOOL VERZPROC(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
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

extern "C" std::int16_t dlgVerz(win::HWND parent, char* dir) {
    using namespace kxdialog;
    if (!dir || slot) return -1;
    dir[bufferSize - 1] = '\0';
    TextBuffer buffer(dir, bufferSize);
    slot = &buffer;
    const auto proc = reinterpret_cast<win::DLGPROC>(
        win::MakeProcInstance(reinterpret_cast<win::FARPROC>(VERZPROC), libInstance()));
    const int result =
        win::BWCCDialogBox(libInstance(), win::MAKEINTRESOURCE(dirDialogId), parent, proc);
    win::FreeProcInstance(reinterpret_cast<win::FARPROC>(proc));
    slot = nullptr;
    return static_cast<std::int16_t>(result);
}
