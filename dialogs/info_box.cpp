// The info box: drawn once straight onto the screen, then left until a key or a click.
#include "kxdialog/info_box.h"

#include "emblem.h"
#include "library.h"
#include "resources/info_icon.h"

#include <win/gdi.h>
#include <win/user.h>

namespace kxdialog {
namespace {

constexpr const char* infoClass = "KXInfo";
constexpr const char* infoText = "Kelvrix Info";
constexpr const char* banner = "* K e l v r i x *";
constexpr int infoWidth = 320;
constexpr int infoHeight = 244;
constexpr int textWidth = 240;
constexpr win::COLORREF shadowColour = win::RGB(0, 0, 0);
constexpr win::COLORREF textColour = win::RGB(255, 0, 0);

win::LRESULT INFOPROC(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    switch (message) {
    case win::WM_CLOSE:
    case win::WM_KEYDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP:
    case win::WM_MBUTTONUP:
        win::ReleaseCapture();
        win::DestroyWindow(hwnd);
        win::PostQuitMessage(0);
        return 0;
    default:
        return win::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void registerInfoClass() {
    win::WNDCLASS wc;
    wc.style = 0;
    wc.lpfnWndProc = INFOPROC;
    wc.hInstance = libInstance();
    wc.hIcon = win::LoadIcon(libInstance(), win::MAKEINTRESOURCE(infoIconId));
    wc.hCursor = 0;
    wc.hbrBackground = win::GetStockObject(win::NULL_BRUSH); // erasing paints nothing
    wc.lpszClassName = infoClass;
    // From the second call on the class exists and this fails; the icon loaded for it then
    // belongs to nobody and goes back at once.
    if (!win::RegisterClass(&wc) && wc.hIcon) win::DestroyIcon(wc.hIcon);
}

void drawIcons(win::HDC dc, win::HICON icon) {
    const bool own = icon == 0;
    if (own) icon = win::LoadIcon(libInstance(), win::MAKEINTRESOURCE(infoIconId));
    win::DrawIcon(dc, 0, 0, icon);
    win::DrawIcon(dc, 288, 0, icon);
    win::DrawIcon(dc, 0, 212, icon);
    win::DrawIcon(dc, 288, 212, icon);
    if (own && icon) win::DestroyIcon(icon);
}

void drawLine(win::HDC dc, const char* text, int left, int top) {
    if (!text) return;
    win::RECT r{left, top, left + textWidth, top + 20};
    win::DrawText(dc, text, -1, &r, win::DT_CENTER);
}

// The black shadow first, then the red text one pixel up and two to the left.
void drawTexts(win::HDC dc, const char* title, const char* version, const char* notice) {
    for (int p = 0; p < 2; ++p) {
        win::SetTextColor(dc, p == 0 ? shadowColour : textColour);
        const int left = 41 - 2 * p;
        drawLine(dc, title, left, 1 - p);
        drawLine(dc, version, left, 21 - p);
        drawLine(dc, notice, left, 205 - p);
        drawLine(dc, banner, left, 225 - p);
    }
}

} // namespace
} // namespace kxdialog

extern "C" int dlgInfo(win::HICON icon, const char* title, const char* version,
                       const char* notice) {
    using namespace kxdialog;
    registerInfoClass();

    const int x = (win::GetSystemMetrics(win::SM_CXSCREEN) - infoWidth) / 2;
    const int y = (win::GetSystemMetrics(win::SM_CYSCREEN) - infoHeight) / 2;
    const win::HWND hwnd = win::CreateWindow(infoClass, infoText, win::WS_POPUP, x, y, infoWidth,
                                             infoHeight, 0, 0, libInstance(), nullptr);
    // Without a window nothing could ever end the loop below.
    if (!hwnd) return 0;
    win::ShowWindow(hwnd, win::SW_SHOW);
    win::SetFocus(hwnd); // the keys are the box's until it closes: any of them closes it
    win::SetCapture(hwnd);

    // Everything is drawn once, now; paint messages later draw nothing.
    const win::HDC dc = win::GetDC(hwnd);
    drawIcons(dc, icon);
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetMapMode(dc, win::MM_TEXT);
    drawTexts(dc, title, version, notice);
    drawEmblem(dc);
    win::ReleaseDC(hwnd, dc);

    win::MSG msg;
    while (win::GetMessage(&msg, 0, 0, 0)) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    // A quit message of the caller's ended the loop while the box was still open: close the
    // box, and hand the message on, so the caller's own loop ends as it was asked to.
    if (win::IsWindow(hwnd)) {
        if (win::GetCapture() == hwnd) win::ReleaseCapture();
        win::DestroyWindow(hwnd);
        win::PostQuitMessage(static_cast<int>(msg.wParam));
    }
    return 0;
}
