// Where the testing part plugs into the platform.
#pragma once

#include "win/types.h"

#include <functional>
#include <string>

namespace win::detail {

struct BoxRequest {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};
// When set, message boxes are answered by it instead of being shown.
extern std::function<int(const BoxRequest&)> boxHook;
// When set, a modal dialog whose loop has nothing left to do calls it instead of waiting; the hook
// drives the dialog or ends it, so a test never waits on a dialog.
extern std::function<void(HWND dialog)> modalIdleHook;

} // namespace win::detail
