// The focus notifications of the controls: an edit, list box or combo box tells its parent when
// it gets and when it loses the keyboard focus, whoever moved it (a click, Tab, SetFocus); and
// Alt alone, which goes to the window with the focus as its menu key.
#include "core/dialog_manager.h"
#include "qt/control_hands.h"
#include "qt/widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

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

HWND topLevelOf(HWND window) {
    HWND topLevel = window;
    for (const Window* w = findWindow(topLevel); w && isChild(*w); w = findWindow(w->parent))
        topLevel = w->parent;
    return topLevel;
}

// Alt and a letter or digit on a control of a window that is no dialog (a dialog's controls take
// their hot keys themselves): the menu key of its top-level window with the character, which
// Windows sends through WM_SYSCHAR. A window's own widget posts WM_SYSKEYDOWN instead, whose
// default handling does the same.
bool altLetter(QObject* watched, const QKeyEvent* key) {
    const int k = key->key();
    const bool letter = (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    if (!letter || key->isAutoRepeat() || !(key->modifiers() & Qt::AltModifier) ||
        (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || dynamic_cast<WindowWidget*>(widget)) return false;
    const HWND control = windowOfWidget(widget);
    const Window* c = findWindow(control);
    if (!c || !isChild(*c)) return false;
    const HWND topLevel = topLevelOf(control);
    if (dialogStateOf(GetParent(control)) || !IsWindowEnabled(topLevel)) return false;
    const char character =
        k <= Qt::Key_9 ? static_cast<char>(k) : static_cast<char>(k - Qt::Key_A + 'a');
    SendMessage(topLevel, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(character));
    return true;
}

// Alt pressed and released with nothing else between is the menu key; Alt with another key or
// a click is not.
class AltAlone : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->isAutoRepeat()) break;
            armed_ = static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt;
            // Only the widget the key is for: the application sees it once per parent it climbs.
            if (watched == QApplication::focusWidget() &&
                altLetter(watched, static_cast<QKeyEvent*>(e)))
                return true;
            break;
        case QEvent::MouseButtonPress:
            armed_ = false;
            break;
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(e);
            if (key->isAutoRepeat() || key->key() != Qt::Key_Alt || !armed_) break;
            armed_ = false; // the release goes on to the parents: one command for it
            QWidget* top = QApplication::activeWindow();
            const HWND topLevel =
                topLevelOf(windowOfWidget(top ? top : QApplication::focusWidget()));
            if (findWindow(topLevel) && IsWindowEnabled(topLevel))
                PostMessage(topLevel, WM_SYSCOMMAND, SC_KEYMENU, 0);
            break;
        }
        default:
            break;
        }
        return false;
    }

  private:
    bool armed_ = false;
};

} // namespace

void watchMenuKey() {
    qApp->installEventFilter(new AltAlone(qApp)); // goes with the application
}

void watchFocus() {
    // The control that was told it has the focus. While the toolkit's focus is nowhere (a window
    // being activated, another program in front) nothing is told: a focus that comes back where
    // it was has never left, as far as the controls are concerned.
    // Its widget tells a live control from a new one that was given the same handle.
    static HWND settled = 0;
    static QPointer<QWidget> settledWidget;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // A combo box's dropped list, or an edit inside it, is still the combo box.
        const HWND to = windowOfWidget(now);
        const bool fromAlive = settled && settledWidget && widgetOf(settled) == settledWidget;
        if (!to || (fromAlive && to == settled)) return;
        const HWND from = fromAlive ? settled : 0;
        settled = to;
        settledWidget = widgetOf(to);
        if (from) tell(from, false);
        tell(to, true);
    });
}

} // namespace win::detail
