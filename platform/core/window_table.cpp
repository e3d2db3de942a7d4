// The window classes and the windows, found by handle, with their parents and children.
#include "core/window_table.h"

#include "core/backend.h"
#include "core/handles.h"
#include "core/test_seam.h"
#include "core/text_fold.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace win::detail {

namespace {

std::map<std::string, WindowClass>& classes() {
    static std::map<std::string, WindowClass> all;
    return all;
}

std::vector<Window*>& windows() {
    static std::vector<Window*> all; // in creation order
    return all;
}

std::string classKey(const std::string& name) {
    return foldCase(name);
}

} // namespace

Window* findWindow(HWND hwnd) {
    return handleAs<Window>(hwnd, HandleKind::Window);
}

bool isChild(const Window& w) {
    return (w.style & WS_CHILD) != 0;
}

WindowClass* findClass(const std::string& name) {
    auto it = classes().find(classKey(name));
    return it == classes().end() ? nullptr : &it->second;
}

std::vector<HWND> childrenOf(HWND parent) {
    std::vector<HWND> out;
    for (Window* w : windows())
        if (isChild(*w) && w->parent == parent && !w->destroying) out.push_back(w->handle);
    return out;
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> out;
    for (Window* w : windows())
        if (!isChild(*w) && !w->destroying) out.push_back(w->handle);
    return out;
}

RECT nonClientInsets(DWORD style) {
    RECT r;
    if (style & WS_CHILD) return r;
    const int border = (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) ? 1 : 0;
    r.left = r.right = r.bottom = border;
    r.top = ((style & WS_CAPTION) == WS_CAPTION) ? GetSystemMetrics(SM_CYCAPTION) : border;
    return r;
}

void registerBuiltInClass(const char* name, WNDPROC proc, UINT style) {
    WindowClass c;
    c.name = name;
    c.wc.lpfnWndProc = proc;
    c.wc.style = style;
    c.builtIn = true;
    classes()[classKey(name)] = c;
}

void forgetWindow(Window* w) {
    auto& all = windows();
    all.erase(std::remove(all.begin(), all.end(), w), all.end());
}

void rememberWindow(Window* w) {
    windows().push_back(w);
}

} // namespace win::detail

namespace win {
using namespace detail;

WORD RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    backend::ensureApplication(); // built-in classes register with the back-end
    const std::string key = classKey(wc->lpszClassName);
    if (classes().count(key)) return 0;
    WindowClass c;
    c.name = wc->lpszClassName;
    c.wc = *wc;
    c.wc.lpszClassName = nullptr;
    c.wc.lpszMenuName = nullptr;
    classes()[key] = c;
    return static_cast<WORD>(0xC000 + classes().size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    if (!className) return FALSE;
    return classes().erase(classKey(className)) ? TRUE : FALSE;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    backend::ensureApplication();
    if (!className) return 0;
    WindowClass* cls = findClass(className);
    if (!cls) return 0;
    if ((style & WS_CHILD) && !findWindow(parent)) return 0;

    auto* w = new Window;
    w->className = cls->name;
    w->proc = cls->wc.lpfnWndProc;
    w->classStyle = cls->wc.style;
    w->instance = instance ? instance : cls->wc.hInstance;
    w->classIcon = cls->wc.hIcon;
    w->classCursor = cls->wc.hCursor;
    w->classBackground = cls->wc.hbrBackground;
    w->parent = findWindow(parent) ? parent : 0;
    w->style = style;
    w->enabled = (style & WS_DISABLED) == 0;
    w->id = (style & WS_CHILD) ? menuOrId : 0;
    w->text = windowName ? windowName : "";
    if (!(style & WS_CHILD)) {
        if (x == CW_USEDEFAULT) {
            x = 40 + 24 * static_cast<int>(topLevelWindows().size() % 8);
            y = 40 + 24 * static_cast<int>(topLevelWindows().size() % 8);
        }
        if (width == CW_USEDEFAULT) {
            width = 400;
            height = 300;
        }
    }
    w->rect = RECT{x, y, x + width, y + height};
    w->handle = allocHandle(HandleKind::Window, w);
    if (!w->handle) {
        delete w;
        return 0;
    }
    rememberWindow(w);
    backend::createWidget(*w);

    const HWND h = w->handle;
    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(param)) == -1) {
        DestroyWindow(h);
        return 0;
    }
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return h;
}

namespace {

// Where the keyboard goes when the active window goes: to its owner, else to the program's first
// shown window, as the original system activates the next window. Without a window manager
// nobody else hands it on, and keys would go to the root window.
HWND successorOf(const Window& gone) {
    const auto takes = [&](HWND top) {
        const Window* t = findWindow(top);
        return t && t != &gone && !t->destroying && !isChild(*t) && t->visible && t->enabled;
    };
    if (gone.parent && takes(gone.parent)) return gone.parent;
    for (HWND top : topLevelWindows())
        if (const Window* t = findWindow(top); takes(top) && !t->parent) return top;
    for (HWND top : topLevelWindows())
        if (takes(top)) return top;
    return 0;
}

} // namespace

BOOL DestroyWindow(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w || w->destroying) return FALSE;
    const bool hadKeyboard = !isChild(*w) && w->visible && backend::activeWindow() == hwnd;
    w->destroying = true;
    if (w->visible) {
        w->visible = false;
        backend::applyVisible(*w);
    }
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : childrenOf(hwnd))
        DestroyWindow(child);
    // Owned top-level windows go with their owner.
    for (HWND top : topLevelWindows())
        if (Window* o = findWindow(top); o && o->parent == hwnd) DestroyWindow(top);
    if (GetCapture() == hwnd) ReleaseCapture();
    backend::destroyWidget(*w);
    const HWND successor = hadKeyboard ? successorOf(*w) : 0;
    freeHandle(hwnd);
    forgetWindow(w);
    delete w;
    if (Window* next = findWindow(successor)) backend::activate(*next);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return findWindow(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    for (Window* w = findWindow(hwnd); w; w = isChild(*w) ? findWindow(w->parent) : nullptr)
        if (!w->visible) return FALSE;
    return findWindow(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return (w && w->enabled) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    const bool show = cmdShow != SW_HIDE;
    if (show != w->visible) {
        w->visible = show;
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
        if (Window* again = findWindow(hwnd)) backend::applyVisible(*again);
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    backend::updateNow(*w);
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    if (w->enabled != (enable != FALSE)) {
        w->enabled = enable != FALSE;
        if (w->enabled)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        backend::applyEnabled(*w);
        SendMessage(hwnd, WM_ENABLE, w->enabled ? 1 : 0, 0);
    }
    return wasDisabled;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (w->redraw) backend::invalidate(*w, rect);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        const int width = r.right - r.left, height = r.bottom - r.top;
        r = RECT{x, y, x + width, y + height};
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    const bool moved = r.left != w->rect.left || r.top != w->rect.top;
    const bool sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                       (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    w->rect = r;
    backend::applyGeometry(*w);
    if (sized) {
        RECT c;
        GetClientRect(hwnd, &c);
        SendMessage(hwnd, WM_SIZE, 0,
                    MAKELONG(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
    }
    if (moved) {
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        SendMessage(hwnd, WM_MOVE, 0,
                    MAKELONG(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = findWindow(hwnd);
    if (!w || !rect) return FALSE;
    if (!isChild(*w)) {
        *rect = w->rect;
        return TRUE;
    }
    POINT origin{w->rect.left, w->rect.top};
    ClientToScreen(w->parent, &origin);
    *rect = RECT{origin.x, origin.y, origin.x + w->rect.right - w->rect.left,
                 origin.y + w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = findWindow(hwnd);
    if (!w || !rect) return FALSE;
    const RECT in = nonClientInsets(w->style);
    *rect = RECT{0, 0, std::max(0, w->rect.right - w->rect.left - in.left - in.right),
                 std::max(0, w->rect.bottom - w->rect.top - in.top - in.bottom)};
    return TRUE;
}

void ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = findWindow(hwnd);
    if (!w || !point) return;
    const POINT origin = backend::clientOrigin(*w);
    point->x += origin.x;
    point->y += origin.y;
}

void ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = findWindow(hwnd);
    if (!w || !point) return;
    const POINT origin = backend::clientOrigin(*w);
    point->x -= origin.x;
    point->y -= origin.y;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetParent(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w ? w->parent : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    for (HWND child : childrenOf(dialog))
        if (Window* c = findWindow(child); c && c->id == id) return child;
    return 0;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w ? w->id : 0;
}

HWND GetFocus() {
    return backend::focusWindow();
}

HWND SetFocus(HWND hwnd) {
    const HWND old = backend::focusWindow();
    if (Window* w = findWindow(hwnd)) backend::setFocus(*w);
    return old;
}

HWND GetActiveWindow() {
    return backend::activeWindow();
}

namespace {
HWND captureWindow = 0;
}

HWND SetCapture(HWND hwnd) {
    const HWND old = captureWindow;
    Window* w = findWindow(hwnd);
    captureWindow = w ? hwnd : 0;
    backend::setCapture(w);
    return old;
}

void ReleaseCapture() {
    captureWindow = 0;
    backend::setCapture(nullptr);
}

HWND GetCapture() {
    return findWindow(captureWindow) ? captureWindow : 0;
}

namespace detail {

void cancelModes() {
    const HWND capture = GetCapture();
    if (capture) SendMessage(capture, WM_CANCELMODE, 0, 0);
    const HWND active = GetActiveWindow();
    if (active && active != capture) SendMessage(active, WM_CANCELMODE, 0, 0);
    if (GetCapture()) ReleaseCapture();
}

} // namespace detail

WORD GetClassWord(HWND hwnd, int index) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    if (index == GCW_HICON) return w->classIcon;
    if (index == GCW_HCURSOR) return w->classCursor;
    return 0;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = findWindow(hwnd);
    return (w && index == GWL_USERDATA) ? w->userData : 0;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = findWindow(hwnd);
    if (!w || index != GWL_USERDATA) return 0;
    const LONG old = w->userData;
    w->userData = value;
    return old;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        backend::applyText(*w);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        auto* out = reinterpret_cast<LPSTR>(lParam);
        const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1u);
        std::memcpy(out, w->text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = wParam;
        backend::applyFont(*w);
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return w->font;
    case WM_SETREDRAW:
        w->redraw = wParam != 0;
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window, through the system menu's command.
        if (wParam == VK_F4 && (lParam & 0x20000000)) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        // Alt and a letter or digit: the menu key of the top-level window, with the character.
        else if ((lParam & 0x20000000) &&
                 ((wParam >= 'A' && wParam <= 'Z') || (wParam >= '0' && wParam <= '9'))) {
            HWND top = hwnd;
            for (const Window* t = findWindow(top); t && isChild(*t); t = findWindow(t->parent))
                top = t->parent;
            const WPARAM c = wParam >= 'A' && wParam <= 'Z' ? wParam - 'A' + 'a' : wParam;
            SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(c));
        }
        return 0;
    case WM_PAINT:
        backend::defaultPaint(hwnd);
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    default:
        return 0;
    }
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return backend::screenWidth();
    case SM_CYSCREEN:
        return backend::screenHeight();
    case SM_CYCAPTION:
        return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    default:
        return 0;
    }
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    detail::TestSeam* seam = detail::testSeam();
    *point = seam && seam->cursorOverride ? *seam->cursorOverride : backend::cursorPos();
    return TRUE;
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}
void FreeProcInstance(FARPROC) {}

} // namespace win
