// The LISTBOX control: its items live in a ListBoxModel, which the Qt list only mirrors.
#include "core/listbox_model.h"
#include "qt/widgets.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <cstring>

namespace win::detail {
namespace {

struct ListBoxState : ControlState {
    ListBoxModel model;
};

// Windows' default tab stops: every 32 dialog units.
int defaultTabStop() {
    return 32 * LOWORD(GetDialogBaseUnits()) / 4;
}

class TabStopDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        QTextOption to;
        to.setTabStopDistance(defaultTabStop());
        to.setWrapMode(QTextOption::NoWrap);
        p->save();
        p->setFont(opt.font);
        p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                       : QPalette::Text));
        p->drawText(QRectF(opt.rect).adjusted(2, 0, 0, 0), text, to);
        p->restore();
    }
};

ListBoxState* stateOf(Window* w) {
    return w ? dynamic_cast<ListBoxState*>(w->control.get()) : nullptr;
}
QListWidget* listOf(Window* w) {
    return w ? static_cast<QListWidget*>(w->widget) : nullptr;
}

void mirrorSelection(Window* w) {
    QListWidget* list = listOf(w);
    ListBoxState* s = stateOf(w);
    if (!list || !s) return;
    const QSignalBlocker block(list);
    if (s->model.selection < 0) {
        list->setCurrentRow(-1);
        list->clearSelection();
    } else {
        list->setCurrentRow(s->model.selection);
        // Scrolling a hidden list lays it out and queues a scroll bar update for an event loop
        // that may never run (orvtool), one per change; Qt scrolls to the current row when the
        // list is shown.
        if (list->isVisible()) list->scrollToItem(list->item(s->model.selection));
    }
}

bool notifies(const Window* w) {
    return (w->style & LBS_NOTIFY) != 0;
}

// Qt makes the first row current when a list without one gets the focus; a list box shows only
// where its caret is and selects nothing, so that row change is kept from the program.
class ListWidget : public QListWidget {
  public:
    ListWidget(HWND hwnd, QWidget* parent) : QListWidget(parent), hwnd_(hwnd) {}

  protected:
    void focusInEvent(QFocusEvent* e) override {
        {
            const QSignalBlocker block(this);
            QListWidget::focusInEvent(e);
        }
        mirrorSelection(findWindow(hwnd_));
    }

  private:
    HWND hwnd_;
};

// A press in the list holds the mouse capture until its release, so that a modal box or dialog
// opening meanwhile reaches the list with WM_CANCELMODE.
class PressCapture : public QObject {
  public:
    PressCapture(HWND hwnd, QObject* parent) : QObject(parent), hwnd_(hwnd) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            SetCapture(hwnd_);
        else if (e->type() == QEvent::MouseButtonRelease && GetCapture() == hwnd_)
            ReleaseCapture();
        return false;
    }

  private:
    HWND hwnd_;
};

LRESULT CALLBACK_listBox(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    ListBoxState* s = stateOf(w);
    QListWidget* list = listOf(w);
    if (!s || !list) return DefWindowProc(hwnd, message, wParam, lParam);
    ListBoxModel& m = s->model;
    const int index = static_cast<std::int16_t>(wParam);
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const std::string item = text ? text : "";
        const int at = message == LB_ADDSTRING ? m.add(item) : m.insert(index, item);
        {
            const QSignalBlocker block(list);
            list->insertItem(at, QString::fromUtf8(item.c_str()));
        }
        mirrorSelection(w);
        return at;
    }
    case LB_DELETESTRING: {
        const int left = m.remove(index);
        if (left < 0) return LB_ERR;
        {
            const QSignalBlocker block(list);
            delete list->takeItem(index);
        }
        mirrorSelection(w);
        return left;
    }
    case LB_RESETCONTENT: {
        m.clear();
        const QSignalBlocker block(list);
        list->clear();
        return 0;
    }
    case LB_SETCURSEL: {
        const bool ok = m.select(index);
        mirrorSelection(w);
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
        mirrorSelection(w);
        return found;
    }
    case WM_SETREDRAW:
        list->setUpdatesEnabled(wParam != 0);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CANCELMODE: { // a release nowhere ends the list's own press and drag
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &up);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

QWidget* makeListBox(Window& w, QWidget* parent) {
    auto state = std::make_unique<ListBoxState>();
    state->model.sorted = (w.style & LBS_SORT) != 0;
    w.control = std::move(state);
    auto* list = new ListWidget(w.handle, parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->setFrameShape((w.style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    list->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (w.style & LBS_USETABSTOPS) list->setItemDelegate(new TabStopDelegate(list));
    // White on navy for the selected row, in dialogs and program windows alike.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    list->setPalette(palette);
    const HWND hwnd = w.handle;
    list->viewport()->installEventFilter(new PressCapture(hwnd, list));
    QObject::connect(list, &QListWidget::currentRowChanged, list, [hwnd](int row) {
        Window* self = findWindow(hwnd);
        if (!self) return;
        stateOf(self)->model.select(row);
        if (notifies(self)) notifyParent(hwnd, LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [hwnd](QListWidgetItem*) {
        if (Window* self = findWindow(hwnd); self && notifies(self)) notifyParent(hwnd, LBN_DBLCLK);
    });
    return list;
}

} // namespace

void registerListBox() {
    registerControl("LISTBOX", CALLBACK_listBox, makeListBox);
}

// A user's selection, as a click would make it: the selection changes and the parent is told.
void userSelectListItem(HWND hwnd, int index, bool doubleClick) {
    Window* w = findWindow(hwnd);
    ListBoxState* s = stateOf(w);
    if (!s) return;
    if (!s->model.select(index)) return;
    mirrorSelection(w);
    if (!notifies(w)) return;
    notifyParent(hwnd, LBN_SELCHANGE);
    if (doubleClick && findWindow(hwnd)) notifyParent(hwnd, LBN_DBLCLK);
}

} // namespace win::detail
