// The LISTBOX control: messages on the core's model, which every back-end shows as it can.
#include "core/listbox.h"

#include "core/backend.h"

#include <cstdint>
#include <cstring>

namespace win::detail {
namespace {

bool notifies(const Window* w) {
    return (w->style & LBS_NOTIFY) != 0;
}

void notifyParent(HWND list, WORD code) {
    Window* w = findWindow(list);
    if (!w || !w->parent) return;
    SendMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), MAKELONG(list, code));
}

} // namespace

ListBoxState* listBoxState(Window* w) {
    if (!w || w->proc != listBoxProc) return nullptr;
    if (!w->control) {
        auto state = std::make_unique<ListBoxState>();
        state->model.sorted = (w->style & LBS_SORT) != 0;
        w->control = std::move(state);
    }
    return static_cast<ListBoxState*>(w->control.get());
}

LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    ListBoxState* s = listBoxState(w);
    if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
    ListBoxModel& m = s->model;
    Backend& shown = currentBackend();
    const int index = static_cast<std::int16_t>(wParam);
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const std::string item = text ? text : "";
        const int at = message == LB_ADDSTRING ? m.add(item) : m.insert(index, item);
        shown.listInserted(*w, at);
        return at;
    }
    case LB_DELETESTRING: {
        const int left = m.remove(index);
        if (left < 0) return LB_ERR;
        shown.listRemoved(*w, index);
        return left;
    }
    case LB_RESETCONTENT:
        m.clear();
        shown.listReset(*w);
        return 0;
    case LB_SETCURSEL: {
        const bool ok = m.select(index);
        shown.listSelectionChanged(*w);
        return ok && index >= 0 ? index : LB_ERR;
    }
    case LB_GETCURSEL:
        return m.selection;
    case LB_GETCOUNT:
        return static_cast<LRESULT>(m.items.size());
    case LB_GETTEXT: {
        if (index < 0 || index >= static_cast<int>(m.items.size()) || !lParam) return LB_ERR;
        const std::string& t = m.items[index];
        std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN:
        if (index < 0 || index >= static_cast<int>(m.items.size())) return LB_ERR;
        return static_cast<LRESULT>(m.items[index].size());
    case LB_FINDSTRING: {
        const char* prefix = reinterpret_cast<const char*>(lParam);
        const int found = m.findPrefix(index, prefix ? prefix : "");
        return found < 0 ? LB_ERR : found;
    }
    case LB_SELECTSTRING: {
        const char* prefix = reinterpret_cast<const char*>(lParam);
        const int found = m.findPrefix(index, prefix ? prefix : "");
        if (found < 0) return LB_ERR;
        m.select(found);
        shown.listSelectionChanged(*w);
        return found;
    }
    case WM_SETREDRAW:
        shown.listRedraw(*w, wParam != 0);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CANCELMODE:
        shown.listCancelMode(*w);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void userSelectListItem(HWND hwnd, int index, bool doubleClick) {
    Window* w = findWindow(hwnd);
    ListBoxState* s = listBoxState(w);
    if (!s || !s->model.select(index)) return;
    currentBackend().listSelectionChanged(*w);
    if (!notifies(w)) return;
    notifyParent(hwnd, LBN_SELCHANGE);
    if (doubleClick && findWindow(hwnd)) notifyParent(hwnd, LBN_DBLCLK);
}

} // namespace win::detail
