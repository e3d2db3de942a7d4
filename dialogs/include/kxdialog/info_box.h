// The info box: a program's icon, name, version and notice around the library's emblem.
#pragma once

#include "kxdialog/export.h"

#include <win/types.h>

extern "C" {

// Shows the info box in the middle of the screen and returns once the user has dismissed it
// with any key, a mouse button released anywhere, or Alt+F4; the caller's windows go on being
// served meanwhile. icon 0 draws the library's own icon; null texts leave their line empty.
// The texts are only read. Always 0.
KXDIALOG_EXPORT int dlgInfo(win::HICON icon, const char* title, const char* version,
                            const char* notice);

} // extern "C"
