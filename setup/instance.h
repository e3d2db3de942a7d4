// The program's instance handle, under which its resources live.
#pragma once

#include <win/types.h>

namespace orvialst {

// Made on first use, with the string table registered, so every resource is there before the
// first LoadString.
win::HINSTANCE programInstance();

} // namespace orvialst
