// What the library keeps from its load step.
#pragma once

#include <win/types.h>

namespace kxmidi {

// The library's instance handle, under which its resources are registered and loaded.
extern const win::HINSTANCE libInstance;

} // namespace kxmidi
