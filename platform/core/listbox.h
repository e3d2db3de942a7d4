// The LISTBOX control's window procedure, the same for every back-end: its items, their order
// and the search live here; a back-end only shows them.
#pragma once

#include "core/listbox_model.h"
#include "core/window_table.h"

namespace win::detail {

struct ListBoxState : ControlState {
    ListBoxModel model;
};

// The state of a LISTBOX window, made with the window's LBS_SORT on first need; nullptr for a
// window of another class.
ListBoxState* listBoxState(Window* w);
LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A user's selection, as a click would make it: the selection changes and the parent is told.
void userSelectListItem(HWND list, int index, bool doubleClick);

} // namespace win::detail
