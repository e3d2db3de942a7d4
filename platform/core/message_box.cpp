// Message boxes: a test or a headless program answers them, otherwise the back-end shows them.
#include "core/backend.h"
#include "core/test_hooks.h"
#include "core/window_table.h"
#include "win/bwcc.h"
#include "win/user.h"

namespace win::detail {

std::function<int(const BoxRequest&)> boxHook;

} // namespace win::detail

namespace win {
using namespace detail;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    cancelModes(); // a press held on a control ends before any box comes up
    const BoxRequest request{owner, text ? text : "", caption ? caption : "Fehler", style};
    if (boxHook) return boxHook(request);
    return currentBackend().messageBox(request);
}

int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    return MessageBox(owner, text, caption, style);
}

} // namespace win
