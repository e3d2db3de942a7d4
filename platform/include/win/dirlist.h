// Directory lists of dialogs: a list box filled with the files, subdirectories and drives of a
// DOS-style path, and the process-wide current drive and directory they move.
#pragma once

#include "win/types.h"

#include <string>

namespace win {

constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_DRIVES = 0x4000;

// pathSpec is "[drive:][directory\]pattern"; a drive or directory named in it becomes the
// current one, and pathSpec is left holding only the pattern ("*.*" when it named none). The list
// gets the files matching the pattern without regard to case, with DDL_DIRECTORY the
// subdirectories as "[name]" ("[..]" below the root) and with DDL_DRIVES the drives as "[-c-]";
// names are shown in lower case. The static gets the current path ("c:\home\anna"). FALSE, with
// nothing changed, when the directory does not exist. The host's working directory follows, so
// relative names (dosOpen) are taken from the directory listed last. listId or staticId 0: that
// control is left. Departure: names beginning with "." are host hidden files and are not listed.
BOOL DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT type);

// The selected item of the list: TRUE for a directory ("name\") or a drive ("c:"), FALSE for a
// file (its name) or no selection (""). buffer holds at least 128 bytes.
BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listId);

// The current drive and directory, "c:\home\anna"; at first the host's working directory on c:.
std::string getCurrentDosDirectory();

} // namespace win
