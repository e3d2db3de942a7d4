// For programs without a user at a screen: message boxes go to a handler instead of a window.
#pragma once

#include "win/types.h"

#include <functional>

namespace win {

// The handler gets what MessageBox would show and returns the answer MessageBox would give
// (IDOK, IDYES, ...). An empty handler shows the boxes again.
using MessageBoxHandler =
    std::function<int(HWND owner, const char* text, const char* caption, UINT style)>;
void setMessageBoxHandler(MessageBoxHandler handler);

} // namespace win
