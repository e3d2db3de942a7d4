// The Qt back-end: windows are widgets, drawing goes into their surfaces, the loop is Qt's.
#pragma once

#include "core/backend.h"
#include "core/window_table.h"

namespace win::detail {

class QtBackend final : public Backend {
  public:
    void ensureApplication() override;
    void requireDisplay() override;
    void registerControls() override;
    void createWidget(Window& w) override;
    void destroyWidget(Window& w) override;
    void applyVisible(Window& w) override;
    void applyGeometry(Window& w) override;
    void applyText(Window& w) override;
    void applyEnabled(Window& w) override;
    void applyFont(Window& w) override;
    void invalidate(Window& w, const RECT* rect) override;
    void updateNow(Window& w) override;
    void defaultPaint(HWND hwnd) override;
    POINT clientOrigin(const Window& w) override;
    void setFocus(Window& w) override;
    HWND focusWindow() override;
    HWND activeWindow() override;
    void setCapture(Window* w) override;
    void waitForEvents() override;
    void processPendingEvents() override;
    void wakeUp() override;
    bool paintWhileWaiting() override;
    void stopPaintingWhileWaiting() override;
    POINT fontBaseUnits(HFONT font) override;
    HFONT sharedFont(const LOGFONT& font) override;
    void adoptDialogControl(Window& control) override;
    void activate(Window& topLevel) override;
    void blockOtherWindows(Window& topLevel) override;
    int screenWidth() override;
    int screenHeight() override;
    POINT cursorPos() override;
    void listInserted(Window& list, int index) override;
    void listRemoved(Window& list, int index) override;
    void listReset(Window& list) override;
    void listSelectionChanged(Window& list) override;
    void listRedraw(Window& list, bool on) override;
    void listCancelMode(Window& list) override;
    int messageBox(const BoxRequest& request) override;
    int drawLettering(std::uint32_t* argb, int width, int height, int x, int y, const char* utf8,
                      Lettering look, int* lineHeight) override;
    int trackPopupMenu(HMENU menu, int x, int y, HWND owner) override;
    UINT SetTimer(HWND hwnd, UINT id, UINT elapse) override;
    BOOL KillTimer(HWND hwnd, UINT id) override;
    HICON LoadIcon(HINSTANCE instance, LPCSTR name) override;
    BOOL DestroyIcon(HICON icon) override;
    HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) override;
    HFONT CreateFontIndirect(const LOGFONT* font) override;
    BOOL DeleteObject(HGDIOBJ object) override;
    HGDIOBJ GetStockObject(int object) override;
    HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) override;
    BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) override;
    HDC GetDC(HWND hwnd) override;
    int ReleaseDC(HWND hwnd, HDC dc) override;
    int FillRect(HDC dc, const RECT* rect, HBRUSH brush) override;
    HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) override;
    HDC CreateCompatibleDC(HDC dc) override;
    BOOL DeleteDC(HDC dc) override;
    HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) override;
    BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                DWORD rop) override;
    COLORREF SetBkColor(HDC dc, COLORREF colour) override;
    COLORREF SetTextColor(HDC dc, COLORREF colour) override;
    int SetBkMode(HDC dc, int mode) override;
    int SetMapMode(HDC dc, int mode) override;
    UINT SetTextAlign(HDC dc, UINT align) override;
    BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                    const int* dx) override;
    int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) override;
    COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) override;
    COLORREF GetPixel(HDC dc, int x, int y) override;
    BOOL DrawIcon(HDC dc, int x, int y, HICON icon) override;
};

} // namespace win::detail
