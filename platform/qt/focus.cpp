// The focus notifications of the controls: an edit, list box or combo box tells its parent when
// it gets and when it loses the keyboard focus, whoever moved it (a click, Tab, SetFocus).
#include "qt/control_hands.h"
#include "qt/widgets.h"

#include <QApplication>

namespace win::detail {
namespace {

// A dialog being taken down is told nothing more.
bool parentAlive(HWND control) {
    const Window* w = findWindow(control);
    if (!w || w->destroying || !isChild(*w)) return false;
    const Window* parent = findWindow(w->parent);
    return parent && !parent->destroying;
}

void tell(HWND control, bool gained) {
    if (!parentAlive(control)) return;
    switch (controlKindOf(control)) {
    case ControlKind::Edit:
        notifyParent(control, gained ? EN_SETFOCUS : EN_KILLFOCUS);
        break;
    case ControlKind::ListBox:
        notifyParent(control, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
        break;
    case ControlKind::ComboBox:
        notifyParent(control, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
        break;
    default:
        break;
    }
}

} // namespace

void watchFocus() {
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        // A combo box's dropped list, or an edit inside it, is still the combo box.
        const HWND from = windowOfWidget(old), to = windowOfWidget(now);
        if (from == to) return;
        if (from) tell(from, false);
        if (to && findWindow(to)) tell(to, true);
    });
}

} // namespace win::detail
