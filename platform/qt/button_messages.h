// What every kind of push button, check box and radio button answers alike.
#pragma once

#include "win/types.h"

#include <optional>

class QAbstractButton;
class QWidget;

namespace win::detail {

// The pushed look (BM_GETSTATE/BM_SETSTATE, with check as the state's low bits), a text change
// and the keyboard; nothing for the messages a button kind answers in its own way.
std::optional<LRESULT> commonButtonMessage(HWND hwnd, QWidget* widget, bool& pushed, int check,
                                           bool spaceClicks, UINT message, WPARAM wParam,
                                           LPARAM lParam);
// A button held down by the mouse holds the capture, so that a modal box or dialog opening
// meanwhile (WM_CANCELMODE, answered in commonButtonMessage) lets it up without a click.
void holdCaptureWhilePressed(QAbstractButton* button, HWND hwnd);

} // namespace win::detail
