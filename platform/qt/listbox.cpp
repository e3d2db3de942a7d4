// The LISTBOX control on screen: a Qt list view reading the rows of the core's list box, so a
// row is turned into a Qt string and measured only when it is painted.
#include "core/listbox.h"
#include "qt/gdi_objects.h"
#include "qt/qt_backend.h"
#include "qt/widgets.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <algorithm>

namespace win::detail {
namespace {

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

// The view's model over the core's rows. It counts the rows it has announced, since the core
// changes its items before the view is told.
class ListRows : public QAbstractListModel {
  public:
    ListRows(HWND hwnd, QObject* parent) : QAbstractListModel(parent), hwnd_(hwnd) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const ListBoxState* s = listBoxState(findWindow(hwnd_));
        if (!s || index.row() < 0 || index.row() >= static_cast<int>(s->model.items.size()))
            return {};
        return QString::fromUtf8(s->model.items[static_cast<std::size_t>(index.row())].c_str());
    }
    void inserted(int at) {
        beginInsertRows({}, at, at);
        ++rows_;
        endInsertRows();
    }
    void removed(int at) {
        beginRemoveRows({}, at, at);
        --rows_;
        endRemoveRows();
    }
    void reset() {
        beginResetModel();
        rows_ = 0;
        endResetModel();
    }

  private:
    HWND hwnd_;
    int rows_ = 0;
};

class ListView : public QListView, public FontOnDemand {
  public:
    explicit ListView(QWidget* parent) : QListView(parent) {}
    void fontGiven(HFONT font) override {
        given_ = font;
        if (rows && rows->rowCount({}) > 0) takeFont();
    }
    // Before the first row comes: the rows are laid out in the font they are drawn in.
    void takeFont() {
        if (!given_) return;
        if (const QFont* f = fontOf(given_)) setFont(*f);
        given_ = 0;
    }
    ListRows* rows = nullptr;
    bool mirroring = false; // the program sets the selection: no notification
    HWND hwnd = 0;

  protected:
    // A list that wants the keyboard asks its parent first, as Windows' list box does.
    void keyPressEvent(QKeyEvent* e) override {
        const Window* w = findWindow(hwnd);
        const UINT vk = virtualKeyOf(e->key(), e->text());
        if (w && (w->style & LBS_WANTKEYBOARDINPUT) && vk && !(e->modifiers() & Qt::AltModifier)) {
            const ListBoxState* s = listBoxState(findWindow(hwnd));
            const int caret = s ? std::max(0, s->model.selection) : 0;
            const LRESULT r = SendMessage(w->parent, WM_VKEYTOITEM, static_cast<WPARAM>(vk),
                                          MAKELONG(hwnd, static_cast<WORD>(caret)));
            if (r == -2 || !findWindow(hwnd)) return;
        }
        QListView::keyPressEvent(e);
    }
    // The caret: the dotted rectangle of the time around the current row (the first while none
    // is), XORed as Windows draws it, so that it shows on the navy of a selected row too.
    void paintEvent(QPaintEvent* e) override {
        QListView::paintEvent(e);
        if (!hasFocus() || !rows || rows->rowCount({}) == 0) return;
        const QModelIndex current = currentIndex().isValid() ? currentIndex() : rows->index(0);
        const QRect r = visualRect(current).adjusted(0, 0, -1, -1);
        if (r.isEmpty()) return;
        QPainter p(viewport());
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(Qt::white);
        // Every other pixel, as DrawFocusRect's pattern is.
        for (int x = r.left(); x <= r.right(); x += 2) {
            p.drawPoint(x, r.top());
            p.drawPoint(x, r.bottom());
        }
        for (int y = r.top() + 2; y < r.bottom(); y += 2) {
            p.drawPoint(r.left(), y);
            p.drawPoint(r.right(), y);
        }
    }
    void focusOutEvent(QFocusEvent* e) override {
        QListView::focusOutEvent(e);
        viewport()->update();
    }
    // Qt makes the first row current when a list without one gets the focus; a list box shows
    // only where its caret is and selects nothing, so that row change is kept from the program.
    void focusInEvent(QFocusEvent* e) override {
        mirroring = true;
        QListView::focusInEvent(e);
        mirroring = false;
        viewport()->update();
        if (Window* w = findWindow(hwnd)) currentBackend().listSelectionChanged(*w);
    }

  private:
    HFONT given_ = 0; // not yet turned into the view's font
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

ListView* viewOf(Window& w) {
    return static_cast<ListView*>(w.widget);
}

bool notifies(const Window* w) {
    return (w->style & LBS_NOTIFY) != 0;
}

QWidget* makeListBox(Window& w, QWidget* parent) {
    listBoxState(&w);
    auto* list = new ListView(parent);
    list->hwnd = w.handle;
    list->rows = new ListRows(w.handle, list);
    list->setModel(list->rows);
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
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, list,
                     [hwnd, list](const QModelIndex& current) {
                         if (list->mirroring) return;
                         Window* self = findWindow(hwnd);
                         ListBoxState* s = listBoxState(self);
                         if (!s) return;
                         s->model.select(current.isValid() ? current.row() : -1);
                         if (notifies(self)) notifyParent(hwnd, LBN_SELCHANGE);
                     });
    QObject::connect(list, &QListView::doubleClicked, list, [hwnd](const QModelIndex&) {
        if (Window* self = findWindow(hwnd); self && notifies(self)) notifyParent(hwnd, LBN_DBLCLK);
    });
    return list;
}

} // namespace

void registerListBox() {
    registerControl("LISTBOX", listBoxProc, makeListBox);
}

void QtBackend::listInserted(Window& list, int index) {
    if (ListView* v = viewOf(list)) {
        v->mirroring = true;
        v->takeFont();
        v->rows->inserted(index);
        v->mirroring = false;
    }
    listSelectionChanged(list);
}

void QtBackend::listRemoved(Window& list, int index) {
    if (ListView* v = viewOf(list)) {
        v->mirroring = true;
        v->rows->removed(index);
        v->mirroring = false;
    }
    listSelectionChanged(list);
}

void QtBackend::listReset(Window& list) {
    if (ListView* v = viewOf(list)) {
        v->mirroring = true;
        v->rows->reset();
        v->mirroring = false;
    }
}

void QtBackend::listSelectionChanged(Window& list) {
    ListView* v = viewOf(list);
    const ListBoxState* s = listBoxState(&list);
    if (!v || !s) return;
    v->mirroring = true;
    if (s->model.selection < 0) {
        v->setCurrentIndex(QModelIndex());
        v->clearSelection();
    } else {
        const QModelIndex row = v->rows->index(s->model.selection);
        v->setCurrentIndex(row);
        // Scrolling a hidden list lays it out and queues a scroll bar update for an event loop
        // that may never run, one per change; Qt scrolls to the current row when the list is shown.
        if (v->isVisible()) v->scrollTo(row);
    }
    v->mirroring = false;
}

// A release nowhere ends the list's own press and drag.
void QtBackend::listCancelMode(Window& list) {
    if (ListView* v = viewOf(list)) {
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v->viewport(), &up);
    }
}

void QtBackend::listRedraw(Window& list, bool on) {
    if (ListView* v = viewOf(list)) v->setUpdatesEnabled(on);
}

} // namespace win::detail
