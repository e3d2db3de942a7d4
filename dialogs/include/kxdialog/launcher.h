// The program launcher: starts a program, opens a document with its program, follows a link.
#pragma once

#include "kxdialog/export.h"

#include <cstdint>

extern "C" {

// Starts what command names. command is a program (a DOS-style name such as "c:\bin\tool" or a
// bare name looked up in PATH), optionally followed by a blank and its arguments; or a document,
// which the program associated with its extension in the [extensions] section of win.ini opens
// ("txt=mousepad ^.txt": the document's name takes the place of "^", or follows a blank); or a
// shell link (".lnk"), whose target is started or opened in turn. show is the show mode
// (SW_SHOWNORMAL and the like), handed on to WinExec. command is only read. Returns 1 once the
// program has been started (it is not waited for), 0 when it was not: a German message box,
// owned by the window that has the keyboard focus, has then told the user why. When the current
// drive's root cannot be reached, the Windows directory's drive becomes the current drive.
KXDIALOG_EXPORT std::int16_t exec(const char* command, std::int16_t show);

} // extern "C"
