// Directory lists of dialogs: a list box filled with the files, subdirectories and drives of a
// DOS-style path, and the process-wide current drive and directory they move.
#pragma once

#include "win/types.h"

#include <string>

namespace win {

constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_DRIVES = 0x4000;
constexpr UINT DDL_EXCLUSIVE = 0x8000; // only the kinds named: no plain files

// pathSpec is "[drive:][directory\]pattern"; a drive or directory named in it becomes the
// current one, and pathSpec is left holding only the pattern ("*.*" when it named none). The list
// gets the files matching the pattern without regard to case, with DDL_DIRECTORY the
// subdirectories as "[name]" ("[..]" below the root) and with DDL_DRIVES the drives as "[-c-]".
// Several patterns may be joined by ";" ("*.mid;*.syx"). The static gets the current path
// ("c:\home\Anna"). Departure: names and the path are shown as the host spells them, not in
// lower case, so that a name picked or copied names that file on a disk that tells cases apart.
// FALSE, with nothing changed, when the directory does not exist. The host's
// working directory follows, so relative names (dosOpen) are taken from the directory listed last.
// listId or staticId 0: that control is left. Departure: names beginning with "." are host hidden
// files and are not listed, nor are links that lead nowhere.
BOOL DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT type);

// DlgDirList for a combo box: with DDL_DRIVES it is a drive box, one "[-c-]" entry per drive
// (c: and the drives mapped in win.ini), with the current drive's entry selected. Departure:
// DDL_DRIVES without DDL_DIRECTORY lists the drives alone, as drive boxes want them.
BOOL DlgDirListComboBox(HWND dialog, LPSTR pathSpec, int comboId, int staticId, UINT type);

// The selected item of the list: TRUE for a directory ("name\") or a drive ("c:"), FALSE for a
// file (its name) or no selection (""). buffer holds at least 128 bytes; an item whose text
// would not fit gives "" (FALSE), since cut it would name another file or directory.
BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listId);

// DlgDirSelect for a combo box: a drive "[-d-]" gives "d:".
BOOL DlgDirSelectComboBox(HWND dialog, LPSTR buffer, int comboId);

// The current drive and directory as the dialogs show it, as the host spells it,
// "c:\home\Anna"; at first the host's working directory on c:.
std::string getCurrentDosDirectory();

// The run-time library's current drive, 0 for a:, 2 for c:.
int dosGetDisk();
// Makes drive (0 for a:) the current one, in the directory it was left in; FALSE, with nothing
// changed, for a drive that is neither c: nor mapped, or whose root cannot be entered.
BOOL dosSetDisk(int drive);
// The current directory of a drive (0 the current one, 1 for a:) without drive and leading "\",
// "home\Anna" as the host spells it, "" at the root. FALSE for a drive that is not there or a
// buffer too small.
BOOL dosGetCurDir(int drive, LPSTR buffer, int size);

} // namespace win
