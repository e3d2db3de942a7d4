// The current back-end, and the calls of the win API that it serves.
#include "core/backend.h"

#include "win/user.h"

namespace win::detail {
namespace {

Backend* installed = nullptr; // constant-initialised: safe for a library installing at load

} // namespace

void installBackend(Backend* backend) {
    installed = backend;
}

Backend& currentBackend() {
    return installed ? *installed : headlessBackend();
}

} // namespace win::detail

namespace win {
using detail::currentBackend;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, void*) {
    return currentBackend().SetTimer(hwnd, id, elapse);
}
BOOL KillTimer(HWND hwnd, UINT id) {
    return currentBackend().KillTimer(hwnd, id);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    return currentBackend().LoadIcon(instance, name);
}
BOOL DestroyIcon(HICON icon) {
    return currentBackend().DestroyIcon(icon);
}
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    return currentBackend().LoadCursor(instance, name);
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    return currentBackend().CreateFontIndirect(font);
}
BOOL DeleteObject(HGDIOBJ object) {
    return currentBackend().DeleteObject(object);
}
HGDIOBJ GetStockObject(int object) {
    return currentBackend().GetStockObject(object);
}
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    return currentBackend().BeginPaint(hwnd, paint);
}
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    return currentBackend().EndPaint(hwnd, paint);
}
HDC GetDC(HWND hwnd) {
    return currentBackend().GetDC(hwnd);
}
int ReleaseDC(HWND hwnd, HDC dc) {
    return currentBackend().ReleaseDC(hwnd, dc);
}
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return currentBackend().FillRect(dc, rect, brush);
}
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    return currentBackend().LoadBitmap(instance, name);
}
HDC CreateCompatibleDC(HDC dc) {
    return currentBackend().CreateCompatibleDC(dc);
}
BOOL DeleteDC(HDC dc) {
    return currentBackend().DeleteDC(dc);
}
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return currentBackend().SelectObject(dc, object);
}
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return currentBackend().BitBlt(dest, x, y, width, height, source, sx, sy, rop);
}
COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return currentBackend().SetBkColor(dc, colour);
}
COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return currentBackend().SetTextColor(dc, colour);
}
int SetBkMode(HDC dc, int mode) {
    return currentBackend().SetBkMode(dc, mode);
}
int SetMapMode(HDC dc, int mode) {
    return currentBackend().SetMapMode(dc, mode);
}
UINT SetTextAlign(HDC dc, UINT align) {
    return currentBackend().SetTextAlign(dc, align);
}
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx) {
    return currentBackend().ExtTextOut(dc, x, y, options, rect, text, count, dx);
}
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    if (count < 0) return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
    return currentBackend().DrawText(dc, text, count, rect, format);
}
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    return currentBackend().SetPixel(dc, x, y, colour);
}
COLORREF GetPixel(HDC dc, int x, int y) {
    return currentBackend().GetPixel(dc, x, y);
}
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return currentBackend().DrawIcon(dc, x, y, icon);
}

LONG GetDialogBaseUnits() {
    return static_cast<LONG>(MAKELONG(8, 16));
}

} // namespace win
