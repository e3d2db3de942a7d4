// The headless back-end: windows are records of the core alone, and no toolkit is loaded.
// Programs without a screen (orvtool) run on it: list boxes sort and find in the core, posted
// messages wait in the core's queue, message boxes are told on stderr and a pop-up window is
// closed as soon as it is shown. Nothing is drawn.
#include "core/backend.h"
#include "core/handles.h"
#include "core/listbox.h"
#include "win/user.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

namespace win::detail {
namespace {

struct HeadlessFont {
    LOGFONT logical;
    bool shared = false; // a dialog font, kept for the process: DeleteObject leaves it
};
struct HeadlessBrush {
    int stockIndex;
};

// "Caption: text" on one line, as a log line would read.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

class HeadlessBackend final : public Backend {
  public:
    void ensureApplication() override {
        if (controlsRegistered_) return;
        controlsRegistered_ = true;
        registerControls();
    }
    // Nothing is ever shown here, so nothing needs a display.
    void requireDisplay() override {}
    // Only the list box has behaviour without a screen. There is no dialog class: nobody could
    // answer a dialog, so making one fails (DialogBoxParam -1, CreateDialogParam 0) rather than
    // waiting for ever.
    void registerControls() override { registerBuiltInClass("LISTBOX", listBoxProc); }
    void createWidget(Window&) override {}
    void destroyWidget(Window&) override {}
    // A pop-up shown on its own waits for a key or a click (the info box); nobody can give one
    // here, so it is closed at once, as boxes are answered at once.
    void applyVisible(Window& w) override {
        if (w.visible && !isChild(w) && (w.style & WS_POPUP)) PostMessage(w.handle, WM_CLOSE, 0, 0);
    }
    void applyGeometry(Window&) override {}
    void applyText(Window&) override {}
    void applyEnabled(Window&) override {}
    void applyFont(Window&) override {}
    void invalidate(Window&, const RECT*) override {}
    void updateNow(Window&) override {}
    void defaultPaint(HWND) override {}
    POINT clientOrigin(const Window& w) override {
        if (!isChild(w)) {
            const RECT in = nonClientInsets(w.style);
            return POINT{w.rect.left + in.left, w.rect.top + in.top};
        }
        const Window* parent = findWindow(w.parent);
        const POINT p = parent ? clientOrigin(*parent) : POINT{};
        return POINT{p.x + w.rect.left, p.y + w.rect.top};
    }
    void setFocus(Window& w) override { focus_ = w.handle; }
    HWND focusWindow() override { return findWindow(focus_) ? focus_ : 0; }
    HWND activeWindow() override {
        Window* w = findWindow(focusWindow());
        while (w && isChild(*w))
            w = findWindow(w->parent);
        return w ? w->handle : 0;
    }
    void setCapture(Window*) override {}

    // Only the program itself posts; a wait ends when it is woken or after a short sleep.
    void waitForEvents() override {
        std::unique_lock<std::mutex> lock(mutex_);
        woken_.wait_for(lock, std::chrono::milliseconds(20), [this] { return wakeUps_ > 0; });
        wakeUps_ = 0;
    }
    void processPendingEvents() override {}
    void wakeUp() override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++wakeUps_;
        }
        woken_.notify_one();
    }

    POINT fontBaseUnits(HFONT) override {
        const LONG units = GetDialogBaseUnits();
        return POINT{LOWORD(units), HIWORD(units)};
    }
    HFONT sharedFont(const LOGFONT& font) override {
        return allocHandle(HandleKind::Font, keepUntilExit(new HeadlessFont{font, true}));
    }
    void adoptDialogControl(Window&) override {}
    void activate(Window&) override {}
    void blockOtherWindows(Window&) override {}
    int screenWidth() override { return 1024; }
    int screenHeight() override { return 768; }
    POINT cursorPos() override { return POINT{}; }

    void listInserted(Window&, int) override {}
    void listRemoved(Window&, int) override {}
    void listReset(Window&) override {}
    void listSelectionChanged(Window&) override {}
    void listRedraw(Window&, bool) override {}
    void listCancelMode(Window&) override {}

    // Nobody can answer: the box is told and answered with its most cautious button.
    int messageBox(const BoxRequest& r) override {
        std::fprintf(stderr, "%s: %s\n", r.caption.c_str(), oneLine(r.text).c_str());
        switch (r.style & MB_TYPEMASK) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
        }
    }
    int trackPopupMenu(HMENU, int, int, HWND) override { return 0; }

    // Without a toolkit loop there is nothing to time: SetTimer fails.
    UINT SetTimer(HWND, UINT, UINT) override { return 0; }
    BOOL KillTimer(HWND, UINT) override { return FALSE; }

    // There are no pictures to load and no surface to draw on; fonts and brushes are records.
    HICON LoadIcon(HINSTANCE, LPCSTR) override { return 0; }
    BOOL DestroyIcon(HICON) override { return FALSE; }
    HCURSOR LoadCursor(HINSTANCE, LPCSTR) override { return 0; }
    HFONT CreateFontIndirect(const LOGFONT* font) override {
        if (!font) return 0;
        auto* f = new HeadlessFont{*font};
        const HFONT h = allocHandle(HandleKind::Font, f);
        if (!h) delete f;
        return h;
    }
    BOOL DeleteObject(HGDIOBJ object) override {
        if (auto* f = handleAs<HeadlessFont>(object, HandleKind::Font)) {
            if (f->shared) return TRUE;
            delete f;
            freeHandle(object);
            return TRUE;
        }
        return handleAs<HeadlessBrush>(object, HandleKind::Brush) ? TRUE
                                                                  : FALSE; // stock brushes stay
    }
    HGDIOBJ GetStockObject(int object) override {
        if (object < WHITE_BRUSH || object > NULL_BRUSH) return 0;
        HBRUSH& h = stockBrushes_[object];
        if (!h) {
            h = allocHandle(HandleKind::Brush, keepUntilExit(new HeadlessBrush{object}));
        }
        return h;
    }
    HDC BeginPaint(HWND, PAINTSTRUCT* paint) override {
        if (paint) *paint = PAINTSTRUCT{};
        return 0;
    }
    BOOL EndPaint(HWND, const PAINTSTRUCT*) override { return TRUE; }
    HDC GetDC(HWND) override { return 0; }
    int ReleaseDC(HWND, HDC) override { return 0; }
    int FillRect(HDC, const RECT*, HBRUSH) override { return 0; }
    HBITMAP LoadBitmap(HINSTANCE, LPCSTR) override { return 0; }
    HDC CreateCompatibleDC(HDC) override { return 0; }
    BOOL DeleteDC(HDC) override { return FALSE; }
    HGDIOBJ SelectObject(HDC, HGDIOBJ) override { return 0; }
    BOOL BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) override { return FALSE; }
    COLORREF SetBkColor(HDC, COLORREF) override { return CLR_INVALID; }
    COLORREF SetTextColor(HDC, COLORREF) override { return CLR_INVALID; }
    int SetBkMode(HDC, int) override { return 0; }
    int SetMapMode(HDC, int) override { return 0; }
    UINT SetTextAlign(HDC, UINT) override { return 0; }
    BOOL ExtTextOut(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const int*) override {
        return FALSE;
    }
    int DrawText(HDC, LPCSTR, int, RECT*, UINT) override { return 0; }
    COLORREF SetPixel(HDC, int, int, COLORREF) override { return CLR_INVALID; }
    COLORREF GetPixel(HDC, int, int) override { return CLR_INVALID; }
    BOOL DrawIcon(HDC, int, int, HICON) override { return FALSE; }

  private:
    bool controlsRegistered_ = false;
    HWND focus_ = 0;
    HBRUSH stockBrushes_[NULL_BRUSH + 1] = {};
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakeUps_ = 0;
};

} // namespace

Backend& headlessBackend() {
    static HeadlessBackend headless;
    return headless;
}

} // namespace win::detail
