// The setup editor's main window: the entry list and, later, its command buttons.
#pragma once

#include <win/types.h>

// Registers the class "OrvialSet" (once per run) and creates the main window with its list box
// and list font; 0 when the window cannot be made.
win::HWND createMainWindow(win::HINSTANCE instance, int cmdShow);
// The main window's procedure.
win::LRESULT mainWindowProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam);
