// The launcher's string table: the text of each program-start error code n under id n + 100.
#pragma once

#include <win/types.h>

namespace kxdialog {

constexpr win::UINT execErrorTextBase = 100;

void registerLauncherStrings(win::HINSTANCE instance);

} // namespace kxdialog
