// What the toolkit-neutral core asks of the toolkit back-end.
#pragma once

#include "core/window_table.h"
#include "win/gdi.h"

namespace win::detail::backend {

void ensureApplication();
// Called before a window or box is shown: a program with nothing to show it on says so on
// standard error and ends with 1.
void requireDisplay();
void createWidget(Window& w); // after the record is complete, before WM_CREATE
void destroyWidget(Window& w);
void applyVisible(Window& w);
void applyGeometry(Window& w);
void applyText(Window& w);
void applyEnabled(Window& w);
void applyFont(Window& w);
void invalidate(Window& w, const RECT* rect);
void updateNow(Window& w);
// Begins and ends painting, erasing with the class background: what DefWindowProc does.
void defaultPaint(HWND hwnd);
POINT clientOrigin(const Window& w); // on the screen
void setFocus(Window& w);
HWND focusWindow();
HWND activeWindow();
void setCapture(Window* w);

// The message loop waits here until something may have been posted.
void waitForEvents();
void processPendingEvents();
void wakeUp();

// Dialogs: average character width and height of a font (0 = the system font), as Windows
// measures them for dialog units; and the dialog keys of a control's widget (Tab, Enter, Escape),
// which go to the dialog manager instead of the toolkit.
POINT fontBaseUnits(HFONT font);
// A font every dialog of that face and size shares for the whole process: DeleteObject leaves it
// alone, and exit releases it.
HFONT sharedFont(const LOGFONT& font);
void adoptDialogControl(Window& control);
// A shown dialog becomes the active window, its focus control taking the keys.
void activate(Window& topLevel);
// Before a message box shows: no other window takes input while it is open.
void blockOtherWindows(Window& topLevel);

int screenWidth();
int screenHeight();
POINT cursorPos();

} // namespace win::detail::backend
