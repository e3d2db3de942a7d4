// Pop-up menus: their items live here; only tracking one is the back-end's.
#include "core/menus.h"

#include "core/backend.h"
#include "core/handles.h"
#include "core/test_seam.h"
#include "win/user.h"

namespace win::detail {

MenuObject* menuOf(HMENU menu) {
    return handleAs<MenuObject>(menu, HandleKind::Menu);
}

std::vector<MenuEntry> menuEntries(HMENU menu) {
    std::vector<MenuEntry> out;
    if (MenuObject* m = menuOf(menu))
        for (const MenuItem& item : m->items)
            out.push_back(MenuEntry{item.flags, item.idOrPopup, item.text});
    return out;
}

} // namespace win::detail

namespace win {
using namespace detail;

HMENU CreatePopupMenu() {
    auto* m = new MenuObject;
    const HMENU h = allocHandle(HandleKind::Menu, m);
    if (!h) delete m;
    return h;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text) {
    MenuObject* m = menuOf(menu);
    if (!m) return FALSE;
    m->items.push_back(MenuItem{flags, idOrPopup, text ? text : ""});
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    MenuObject* m = menuOf(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

BOOL TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*) {
    if (!menuOf(menu)) return FALSE;
    TestSeam* seam = testSeam();
    const int chosen = seam && seam->menuHook ? seam->menuHook(menu)
                                              : currentBackend().trackPopupMenu(menu, x, y, owner);
    if (chosen) PostMessage(owner, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    MenuObject* m = menuOf(menu);
    if (!m) return FALSE;
    for (const MenuItem& item : m->items)
        if (item.flags & MF_POPUP) DestroyMenu(item.idOrPopup);
    delete m;
    freeHandle(menu);
    return TRUE;
}

} // namespace win
