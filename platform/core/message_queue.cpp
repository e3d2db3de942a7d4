// The posted-message queue and the loop functions. Waiting happens in the back-end's event loop,
// so input, painting and timers go on while a program waits in GetMessage.
#include "core/backend.h"
#include "core/window_table.h"

#include <chrono>
#include <deque>

namespace win {
namespace {

struct Queue {
    std::deque<MSG> posted;
    bool quitPending = false;
    int quitCode = 0;
};

Queue& queue() {
    static Queue q;
    return q;
}

bool matches(const MSG& m, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return m.message >= filterMin && m.message <= filterMax;
}

bool takeMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    Queue& q = queue();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!matches(*it, hwnd, filterMin, filterMax)) continue;
        if (msg) *msg = *it;
        if (remove) q.posted.erase(it);
        return true;
    }
    if (q.quitPending) {
        if (msg) *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), {}};
        if (remove) q.quitPending = false;
        return true;
    }
    return false;
}

} // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    MSG m{hwnd, message, wParam, lParam, GetTickCount(), {}};
    GetCursorPos(&m.pt);
    queue().posted.push_back(m);
    detail::backend::wakeUp();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    queue().quitPending = true;
    queue().quitCode = exitCode;
    detail::backend::wakeUp();
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    detail::backend::ensureApplication();
    for (;;) {
        detail::backend::processPendingEvents();
        if (takeMessage(msg, hwnd, filterMin, filterMax, true))
            return (msg && msg->message == WM_QUIT) ? FALSE : TRUE;
        detail::backend::waitForEvents();
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    detail::backend::ensureApplication();
    detail::backend::processPendingEvents();
    return takeMessage(msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    const UINT vk = msg->wParam;
    char c = 0;
    if (vk >= 'A' && vk <= 'Z')
        c = static_cast<char>(vk - 'A' + 'a');
    else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE)
        c = static_cast<char>(vk);
    else if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE)
        c = static_cast<char>(vk);
    if (!c) return FALSE;
    PostMessage(msg->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)),
                msg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetTickCount() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

DWORD GetCurrentTime() {
    return GetTickCount();
}

} // namespace win
