// Pop-up menus, tracked modally with a Qt menu.
#include "core/backend.h"
#include "core/handles.h"
#include "core/test_hooks.h"
#include "qt/widgets.h"

#include <QAction>
#include <QMenu>

#include <string>
#include <vector>

namespace win::detail {
namespace {

struct MenuItem {
    UINT flags;
    UINT idOrPopup;
    std::string text;
};

struct MenuObject {
    std::vector<MenuItem> items;
};

MenuObject* menuOf(HMENU menu) { return handleAs<MenuObject>(menu, HandleKind::Menu); }

// Windows marks the access key with "&"; so does Qt.
void fill(QMenu& qmenu, const MenuObject& menu, int* chosen) {
    for (const MenuItem& item : menu.items) {
        if (item.flags & MF_SEPARATOR) {
            qmenu.addSeparator();
        } else if (item.flags & MF_POPUP) {
            if (MenuObject* sub = menuOf(item.idOrPopup)) {
                QMenu* child = qmenu.addMenu(QString::fromUtf8(item.text.c_str()));
                fill(*child, *sub, chosen);
            }
        } else {
            QAction* a = qmenu.addAction(QString::fromUtf8(item.text.c_str()));
            a->setEnabled(!(item.flags & MF_GRAYED));
            const int id = item.idOrPopup;
            QObject::connect(a, &QAction::triggered, a, [chosen, id] { *chosen = id; });
        }
    }
}

} // namespace

std::function<int(HMENU)> menuHook; // tests choose the item instead of a user

std::vector<std::pair<UINT, std::string>> menuItems(HMENU menu) {
    std::vector<std::pair<UINT, std::string>> out;
    if (MenuObject* m = menuOf(menu))
        for (const MenuItem& item : m->items) out.emplace_back(item.idOrPopup, item.text);
    return out;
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
    MenuObject* m = menuOf(menu);
    if (!m) return FALSE;
    int chosen = 0;
    if (menuHook) {
        chosen = menuHook(menu);
    } else {
        backend::ensureApplication();
        QMenu qmenu(widgetOf(owner));
        fill(qmenu, *m, &chosen);
        qmenu.exec(QPoint(x, y));
    }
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
