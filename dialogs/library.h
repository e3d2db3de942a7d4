// The library's instance handle.
#pragma once

#include <win/types.h>

namespace kxdialog {

// Under it the resources are registered, on the first call (an export's), and loaded.
win::HINSTANCE libInstance();

} // namespace kxdialog
