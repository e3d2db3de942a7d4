#include "main_window.h"

#include "editor_state.h"
#include "entry_list.h"
#include "ids.h"

#include <win/gdi.h>
#include <win/user.h>

#include <cstring>

using namespace win;

namespace {

constexpr const char* mainClassName = "OrvialSet";
int captionHeight = 0;
HFONT listFont = 0;

HFONT createListFont() {
    LOGFONT lf;
    lf.lfHeight = 18;
    lf.lfWidth = 7;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH;
    std::strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirect(&lf);
}

void quit(HWND hwnd) {
    clearEntries();
    DeleteObject(listFont);
    listFont = 0;
    DestroyWindow(hwnd);
}

} // namespace

HWND createMainWindow(HINSTANCE instance, int cmdShow) {
    captionHeight = GetSystemMetrics(SM_CYCAPTION);

    WNDCLASS wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = mainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(1));
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = mainClassName;
    RegisterClass(&wc); // already registered by an earlier run of this process: kept

    const HWND main = CreateWindow(
        mainClassName, "Orvial Set-Up", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
        CW_USEDEFAULT, 501, captionHeight + 279, 0, 0, instance, nullptr);
    if (!main) return 0;
    editor.mainWindow = main;
    editor.listBox = CreateWindow("LISTBOX", "Liste",
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                      LBS_SORT | LBS_USETABSTOPS,
                                  17, 49, 314, 218, main, idListBox, instance, nullptr);
    listFont = createListFont();
    SendMessage(editor.listBox, WM_SETFONT, listFont, 0);

    ShowWindow(main, cmdShow);
    UpdateWindow(main);
    setLargeLayout(true);
    std::strcpy(editor.filePath, "*.orv");
    return main;
}

LRESULT mainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        quit(hwnd);
        return 0;
    case WM_DESTROY:
    case WM_QUIT:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
