// Where the testing part plugs into the platform.
#pragma once

#include "win/types.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win::detail {

struct BoxRequest {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};
// When set, message boxes are answered by it instead of being shown.
extern std::function<int(const BoxRequest&)> boxHook;
// Whether boxHook is a program's console handler (setMessageBoxHandler), so that what a box would
// say already reaches standard error.
extern bool boxesOnConsole;
// When set, a modal dialog whose loop has nothing left to do calls it instead of waiting; the hook
// drives the dialog or ends it, so a test never waits on a dialog.
extern std::function<void(HWND dialog)> modalIdleHook;

// When set, GetCursorPos gives this point (screen coordinates) instead of the real cursor's.
extern std::optional<POINT> cursorOverride;

// When set, TrackPopupMenu asks it for the command instead of showing the menu (0: dismissed).
extern std::function<int(HMENU)> menuHook;
struct MenuEntry {
    UINT flags;
    UINT idOrPopup;
    std::string text;
};
// The items of a menu as they were appended; empty for a handle that is no menu.
std::vector<MenuEntry> menuEntries(HMENU menu);

// When set, WinExec starts nothing and gives what this returns for the command line.
extern std::function<UINT(const std::string& cmdLine)> execHook;

} // namespace win::detail
