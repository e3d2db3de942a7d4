// Message boxes: a test or a headless program answers them, otherwise the back-end shows them.
#include "core/backend.h"
#include "core/console_boxes.h"
#include "core/test_seam.h"
#include "core/window_table.h"
#include "win/bwcc.h"
#include "win/user.h"

namespace win {
using namespace detail;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    cancelModes(); // a press held on a control ends before any box comes up
    const BoxRequest request{owner, text ? text : "", caption ? caption : "Fehler", style};
    if (TestSeam* seam = testSeam(); seam && seam->boxHook) return seam->boxHook(request);
    if (int answer; answerOnConsole(request, answer)) return answer;
    return currentBackend().messageBox(request);
}

int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    return MessageBox(owner, text, caption, style);
}

} // namespace win
