// What the toolkit-neutral core asks of a back-end: the Qt one on a desktop, the headless one
// for programs without windows. One back-end serves a process; the Qt library installs its own
// when it is loaded, and without it the headless one serves.
#pragma once

#include "win/gdi.h"
#include "win/kernel.h"

#include <string>

namespace win::detail {

// A message box to show: what MessageBox was asked.
struct BoxRequest {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

// The window record (core/window_table.h); the back-end only ever takes it by reference.
struct Window;

class Backend {
  public:
    virtual ~Backend() = default;

    // The toolkit's application object, made on the first call that needs it (never at load).
    virtual void ensureApplication() = 0;
    // Called before a window or box is shown: a program with nothing to show it on says so on
    // standard error and ends with 1.
    virtual void requireDisplay() = 0;
    // The built-in control classes ("LISTBOX", "EDIT", ...), registered once.
    virtual void registerControls() = 0;
    virtual void createWidget(Window& w) = 0; // after the record is complete, before WM_CREATE
    virtual void destroyWidget(Window& w) = 0;
    virtual void applyVisible(Window& w) = 0;
    virtual void applyGeometry(Window& w) = 0;
    virtual void applyText(Window& w) = 0;
    virtual void applyEnabled(Window& w) = 0;
    virtual void applyFont(Window& w) = 0;
    virtual void invalidate(Window& w, const RECT* rect) = 0;
    virtual void updateNow(Window& w) = 0;
    // Begins and ends painting, erasing with the class background: what DefWindowProc does.
    virtual void defaultPaint(HWND hwnd) = 0;
    virtual POINT clientOrigin(const Window& w) = 0; // on the screen
    virtual void setFocus(Window& w) = 0;
    virtual HWND focusWindow() = 0;
    virtual HWND activeWindow() = 0;
    virtual void setCapture(Window* w) = 0;

    // The message loop waits here until something may have been posted.
    virtual void waitForEvents() = 0;
    virtual void processPendingEvents() = 0;
    virtual void wakeUp() = 0;
    // While the program's thread waits for something it cannot hurry (a device look-up): the
    // windows are drawn and exposed, but no input is taken, so nothing of the program runs. Sleeps
    // until there is something to draw or stopPaintingWhileWaiting() is called, then returns true;
    // false at once where the calling thread draws nothing (no toolkit, or not its thread).
    virtual bool paintWhileWaiting() { return false; }
    // From another thread: the wait in paintWhileWaiting() returns (the next one at once, when
    // none is in progress), so the waiting thread looks again at what it waits for.
    virtual void stopPaintingWhileWaiting() {}

    // Dialogs: average character width and height of a font (0 = the system font), as Windows
    // measures them for dialog units; and the dialog keys of a control's widget (Tab, Enter,
    // Escape), which go to the dialog manager instead of the toolkit.
    virtual POINT fontBaseUnits(HFONT font) = 0;
    // Lettering in the dialogs' font on ARGB pixels (win::drawLettering); -1: no fonts here.
    virtual int drawLettering(std::uint32_t* /*argb*/, int /*width*/, int /*height*/, int /*x*/,
                              int /*y*/, const char* /*utf8*/, Lettering /*look*/,
                              int* /*lineHeight*/) {
        return -1;
    }
    // A font every dialog of that face and size shares for the whole process: DeleteObject
    // leaves it alone, and exit releases it.
    virtual HFONT sharedFont(const LOGFONT& font) = 0;
    virtual void adoptDialogControl(Window& control) = 0;
    // A shown dialog becomes the active window, its focus control taking the keys.
    virtual void activate(Window& topLevel) = 0;
    // Before a message box shows: no other window takes input while it is open.
    virtual void blockOtherWindows(Window& topLevel) = 0;

    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;
    virtual POINT cursorPos() = 0;

    // A list box's items live in the core (core/listbox.h); these show what changed.
    virtual void listInserted(Window& list, int index) = 0;
    virtual void listRemoved(Window& list, int index) = 0;
    virtual void listReset(Window& list) = 0;
    virtual void listSelectionChanged(Window& list) = 0;
    virtual void listRedraw(Window& list, bool on) = 0;
    virtual void listCancelMode(Window& list) = 0; // ends the list's own press and drag

    // Shows a box and returns the button chosen; the core has asked the testing hook already.
    virtual int messageBox(const BoxRequest& request) = 0;
    // Tracks a pop-up menu modally; the command chosen, 0 when dismissed.
    virtual int trackPopupMenu(HMENU menu, int x, int y, HWND owner) = 0;

    virtual UINT SetTimer(HWND hwnd, UINT id, UINT elapse) = 0;
    virtual BOOL KillTimer(HWND hwnd, UINT id) = 0;

    // Icons, cursors, GDI objects and drawing: what the toolkit paints with.
    virtual HICON LoadIcon(HINSTANCE instance, LPCSTR name) = 0;
    virtual BOOL DestroyIcon(HICON icon) = 0;
    virtual HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) = 0;
    virtual HFONT CreateFontIndirect(const LOGFONT* font) = 0;
    virtual BOOL DeleteObject(HGDIOBJ object) = 0;
    virtual HGDIOBJ GetStockObject(int object) = 0;
    virtual HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) = 0;
    virtual BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) = 0;
    virtual HDC GetDC(HWND hwnd) = 0;
    virtual int ReleaseDC(HWND hwnd, HDC dc) = 0;
    virtual int FillRect(HDC dc, const RECT* rect, HBRUSH brush) = 0;
    virtual HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) = 0;
    virtual HDC CreateCompatibleDC(HDC dc) = 0;
    virtual BOOL DeleteDC(HDC dc) = 0;
    virtual HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) = 0;
    virtual BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                        DWORD rop) = 0;
    virtual COLORREF SetBkColor(HDC dc, COLORREF colour) = 0;
    virtual COLORREF SetTextColor(HDC dc, COLORREF colour) = 0;
    virtual int SetBkMode(HDC dc, int mode) = 0;
    virtual int SetMapMode(HDC dc, int mode) = 0;
    virtual UINT SetTextAlign(HDC dc, UINT align) = 0;
    virtual BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                            UINT count, const int* dx) = 0;
    virtual int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) = 0;
    virtual COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) = 0;
    virtual COLORREF GetPixel(HDC dc, int x, int y) = 0;
    virtual BOOL DrawIcon(HDC dc, int x, int y, HICON icon) = 0;
};

// Called by a back-end library while it is loaded: it only stores the pointer.
void installBackend(Backend* backend);
Backend& currentBackend();
// The headless back-end, serving until another is installed.
Backend& headlessBackend();

} // namespace win::detail

// The core's short way to the current back-end.
namespace win::detail::backend {

inline void ensureApplication() {
    currentBackend().ensureApplication();
}
inline void requireDisplay() {
    currentBackend().requireDisplay();
}
inline void createWidget(Window& w) {
    currentBackend().createWidget(w);
}
inline void destroyWidget(Window& w) {
    currentBackend().destroyWidget(w);
}
inline void applyVisible(Window& w) {
    currentBackend().applyVisible(w);
}
inline void applyGeometry(Window& w) {
    currentBackend().applyGeometry(w);
}
inline void applyText(Window& w) {
    currentBackend().applyText(w);
}
inline void applyEnabled(Window& w) {
    currentBackend().applyEnabled(w);
}
inline void applyFont(Window& w) {
    currentBackend().applyFont(w);
}
inline void invalidate(Window& w, const RECT* rect) {
    currentBackend().invalidate(w, rect);
}
inline void updateNow(Window& w) {
    currentBackend().updateNow(w);
}
inline void defaultPaint(HWND hwnd) {
    currentBackend().defaultPaint(hwnd);
}
inline POINT clientOrigin(const Window& w) {
    return currentBackend().clientOrigin(w);
}
inline void setFocus(Window& w) {
    currentBackend().setFocus(w);
}
inline HWND focusWindow() {
    return currentBackend().focusWindow();
}
inline HWND activeWindow() {
    return currentBackend().activeWindow();
}
inline void setCapture(Window* w) {
    currentBackend().setCapture(w);
}
inline void waitForEvents() {
    currentBackend().waitForEvents();
}
inline void processPendingEvents() {
    currentBackend().processPendingEvents();
}
inline bool paintWhileWaiting() {
    return currentBackend().paintWhileWaiting();
}
inline void stopPaintingWhileWaiting() {
    currentBackend().stopPaintingWhileWaiting();
}
inline void wakeUp() {
    currentBackend().wakeUp();
}
inline POINT fontBaseUnits(HFONT font) {
    return currentBackend().fontBaseUnits(font);
}
inline HFONT sharedFont(const LOGFONT& font) {
    return currentBackend().sharedFont(font);
}
inline void adoptDialogControl(Window& control) {
    currentBackend().adoptDialogControl(control);
}
inline void activate(Window& topLevel) {
    currentBackend().activate(topLevel);
}
inline void blockOtherWindows(Window& topLevel) {
    currentBackend().blockOtherWindows(topLevel);
}
inline int screenWidth() {
    return currentBackend().screenWidth();
}
inline int screenHeight() {
    return currentBackend().screenHeight();
}
inline POINT cursorPos() {
    return currentBackend().cursorPos();
}

} // namespace win::detail::backend
