// What the library keeps from its load step.
#pragma once

#include <win/types.h>

namespace kxdialog {

// The library's instance handle, under which its resources are registered and loaded.
win::HINSTANCE libInstance();

} // namespace kxdialog
