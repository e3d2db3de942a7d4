// Pop-up menus, tracked modally with a Qt menu.
#include "core/menus.h"
#include "qt/qt_backend.h"
#include "qt/widgets.h"

#include <QAction>
#include <QMenu>
#include <QPalette>

namespace win::detail {
namespace {

// Windows marks the access key with "&"; so does Qt.
void fill(QMenu& qmenu, const MenuObject& menu, int* chosen) {
    for (const MenuItem& item : menu.items) {
        if (item.flags & MF_SEPARATOR) {
            qmenu.addSeparator();
        } else if (item.flags & MF_POPUP) {
            if (MenuObject* sub = menuOf(item.idOrPopup)) {
                QMenu* child = qmenu.addMenu(QString::fromUtf8(item.text.c_str()));
                child->setPalette(qmenu.palette()); // a window of its own: not passed on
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

// The period's menu: the chosen item white on navy, on the grey face; the submenus take it on.
QPalette menuPalette(QPalette palette) {
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::Button, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    return palette;
}

int QtBackend::trackPopupMenu(HMENU menu, int x, int y, HWND owner) {
    MenuObject* m = menuOf(menu);
    if (!m) return 0;
    ensureApplication();
    int chosen = 0;
    QMenu qmenu(widgetOf(owner));
    qmenu.setPalette(menuPalette(qmenu.palette()));
    fill(qmenu, *m, &chosen);
    qmenu.exec(QPoint(x, y));
    // The menu had the keyboard; without a window manager it would be left with the root window.
    if (QWidget* o = widgetOf(owner); o && o->isVisible()) o->window()->activateWindow();
    return chosen;
}

} // namespace win::detail
