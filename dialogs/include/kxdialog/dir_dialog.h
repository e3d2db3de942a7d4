// The directory selection dialog: a directory chosen from the list, the drive box or typed.
#pragma once

#include "kxdialog/export.h"

#include <win/types.h>

#include <cstdint>

extern "C" {

// Runs the modal directory dialog over the parent window (0 for none). dir is the caller's
// buffer of at least 128 bytes: in, the directory to start in (DOS-style "c:\daten" or empty for
// the current one); out on OK (1), the chosen directory as the host spells it, a drive's root
// as "c:\", any other without a closing "\" — an existing file's name typed in is accepted as
// well. On cancel (0) the buffer holds a working value; -1 means no dialog could be made (also
// while another directory dialog of the library is open). The current directory is left where
// the user went; nothing past byte 127 of dir is ever written.
KXDIALOG_EXPORT std::int16_t dlgVerz(win::HWND parent, char* dir);

} // extern "C"
