#include "win/console.h"

#include "core/test_hooks.h"

#include <utility>

namespace win {
namespace detail {
bool boxesOnConsole = false;
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    detail::boxesOnConsole = static_cast<bool>(handler);
    if (!handler) {
        detail::boxHook = nullptr;
        return;
    }
    detail::boxHook = [h = std::move(handler)](const detail::BoxRequest& r) {
        return h(r.owner, r.text.c_str(), r.caption.c_str(), r.style);
    };
}

} // namespace win
