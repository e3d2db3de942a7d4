// Window classes and windows, toolkit-neutral. The toolkit back-end hangs its widget on each
// window and is reached only through the hooks in core/backend.h.
#pragma once

#include "win/user.h"

#include <memory>
#include <string>
#include <vector>

namespace win::detail {

struct WindowClass {
    std::string name;
    WNDCLASS wc;
    bool builtIn = false;
};

// State of a built-in control; each control kind derives its own.
struct ControlState {
    virtual ~ControlState() = default;
};

struct Window {
    HWND handle = 0;
    std::string className; // as registered
    WNDPROC proc = nullptr;
    UINT classStyle = 0;
    HINSTANCE instance = 0;
    HICON classIcon = 0;
    HCURSOR classCursor = 0;
    HBRUSH classBackground = 0;
    HWND parent = 0; // children: the parent; top-level windows: the owner
    DWORD style = 0;
    int id = 0;
    std::string text;
    RECT rect; // children: in the parent's client area; top-level: on the screen, with the frame
    bool visible = false;
    bool enabled = true;
    bool redraw = true;
    bool destroying = false;
    LONG userData = 0;
    HFONT font = 0;

    // Dialogs.
    DLGPROC dialogProc = nullptr;
    bool modal = false;
    bool ended = false;
    int dialogResult = 0;

    std::unique_ptr<ControlState> control;
    void* widget = nullptr; // owned by the back-end
};

Window* findWindow(HWND hwnd);
bool isChild(const Window& w);
WindowClass* findClass(const std::string& name);
std::vector<HWND> childrenOf(HWND parent);
std::vector<HWND> topLevelWindows();
// Size of the caption and frame that a top-level window's style adds around its client area.
RECT nonClientInsets(DWORD style);

// A modal box or dialog is opening: the window holding the mouse capture and the active window
// get WM_CANCELMODE, and the capture ends, so no control stays pressed or repeating behind it.
void cancelModes();

void registerBuiltInClass(const char* name, WNDPROC proc, UINT style = 0);

} // namespace win::detail
