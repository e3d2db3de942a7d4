// The library's string table, registered under its instance handle at load.
#pragma once

#include <win/kernel.h>

namespace kxmidi {

void registerLibraryStrings(win::HINSTANCE instance);

} // namespace kxmidi
