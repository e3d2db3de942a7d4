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

} // namespace win::detail
