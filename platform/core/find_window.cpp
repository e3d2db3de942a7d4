// FindWindow: a top-level window by its class name and its text.
#include "core/text_fold.h"
#include "core/window_table.h"

namespace win {

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    for (HWND h : detail::topLevelWindows()) {
        const detail::Window* w = detail::findWindow(h);
        if (!w || w->destroying) continue;
        // Class names are compared without regard to case, window texts exactly.
        if (className && detail::compareNoCase(className, w->className) != 0) continue;
        if (windowName && w->text != windowName) continue;
        return h;
    }
    return 0;
}

} // namespace win
