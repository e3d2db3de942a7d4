// How a failed program start is told to the caller: the host's errno as a WinExec error code.
#pragma once

#include "win/types.h"

namespace win::detail {

// 2 file not found, 3 directory not found, 5 sharing violation, 8 out of memory, 11 not a
// program, 14 unknown program type; 0 (out of resources) for anything else.
UINT execErrorCode(int error);

} // namespace win::detail
