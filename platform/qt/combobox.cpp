// The COMBOBOX control: drop-down lists (CBS_DROPDOWNLIST) and drop-downs with an edit field
// (CBS_DROPDOWN). Its items live in a ListBoxModel, which the Qt combo only mirrors; its window
// text is the edit field's text, or the chosen item's. The program's changes never notify; a
// user's choice sends CBN_SELCHANGE, a user's typing CBN_EDITUPDATE and then CBN_EDITCHANGE.
// As in Windows, the template height includes the dropped list: the control itself is one line.
#include "core/backend.h"
#include "core/dialog_manager.h"
#include "core/listbox_model.h"
#include "core/text_fold.h"
#include "qt/control_hands.h"
#include "qt/control_look.h"
#include "qt/widgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace win::detail {
namespace {

// Hangs on the window's control pointer, which owns it. The model holds the items and the
// selection, with -1 for none; the Qt combo is brought into line after each change.
struct ComboState : ControlState {
    ListBoxModel model;
    bool editable = false;
    int limit = 30000;     // bytes the user may type into the edit field
    int droppedHeight = 0; // the height the template gave, list included
};

// Gives null for a null window and for a window whose control is of another class, so one test of
// the result covers both.
ComboState* stateOf(Window* w) {
    return w ? dynamic_cast<ComboState*>(w->control.get()) : nullptr;
}
// This cast is unchecked, so callers also rely on stateOf to know that the window really is a
// combo.
QComboBox* comboOf(Window* w) {
    return w ? static_cast<QComboBox*>(w->widget) : nullptr;
}

// With a font 16 pixels high this gives 23. fitHeight and WM_SIZE compare the window's height with
// this value to tell the control's own line from a height meant for the list.
int lineHeight(const QFont& f) {
    return QFontMetrics(f).height() + 7;
}

// Paints the field and the button itself, taking the field's text from the Window and not from
// Qt's current item. With an edit field, the inner QLineEdit draws the text and this class only
// the frame around it.
class ComboWidget : public QComboBox {
  public:
    ComboWidget(HWND hwnd, QWidget* parent) : QComboBox(parent), hwnd_(hwnd) {}

    QRect buttonRect() const {
        // At a height of 23 the button is 18 wide; at 12 it is 13, nearly square.
        const int bw = std::min(height() + 1, 18);
        return QRect(width() - bw, 0, bw, height());
    }
    QRect fieldRect() const {
        const bool editable = isEditable();
        // With an edit field two pixels stay free before the button; without one the field
        // overlaps the button by a pixel, so that their frames share a column. At width 100 with
        // an 18-pixel button the field is 80 or 83 wide, and the button starts at x = 82.
        return QRect(0, 0, width() - buttonRect().width() - (editable ? 2 : -1), height());
    }
    // Qt lays out the edit field by its own style, so this runs after the base class has handled a
    // resize or a show. The inset of one pixel leaves the painted frame visible.
    void placeEdit() {
        if (QLineEdit* e = lineEdit()) e->setGeometry(fieldRect().adjusted(1, 1, -1, -1));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool enabled = isEnabled();
        const QRect field = fieldRect();
        p.fillRect(field, look::highlight);
        p.setPen(look::frame);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1
        // here and at the button.
        p.drawRect(field.adjusted(0, 0, -1, -1));
        if (!isEditable()) {
            Window* w = findWindow(hwnd_);
            const QString text = w ? look::textOf(*w) : QString();
            const QRect textArea = field.adjusted(3, 2, -2, -2);
            p.setFont(font());
            if (hasFocus() && !text.isEmpty()) {
                // The highlight is as wide as the text plus a pixel on either side. Clipping it to
                // the text area keeps a long item's highlight off the frame and the button.
                const QRect lit(textArea.left() - 1, textArea.top(),
                                p.fontMetrics().horizontalAdvance(text) + 2, textArea.height());
                p.fillRect(lit.intersected(textArea.adjusted(-1, 0, 0, 0)), QColor(0, 0, 128));
                p.setPen(look::highlight);
                p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text);
            } else {
                p.setPen(enabled ? look::frame : look::shadow);
                p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text);
            }
        }
        const QRect b = buttonRect();
        const bool down = view() && view()->isVisible();
        p.fillRect(b, look::face);
        p.setPen(look::frame);
        p.drawRect(b.adjusted(0, 0, -1, -1));
        const QRect in = b.adjusted(1, 1, -1, -1);
        // An open list shows the button pressed: a single dark line at the top and left, and the
        // arrow moved one pixel right and down.
        if (down) {
            p.setPen(look::shadow);
            p.drawLine(in.topLeft(), in.topRight() - QPoint(1, 0));
            p.drawLine(in.topLeft(), in.bottomLeft() - QPoint(0, 1));
        } else {
            look::bevel(p, in.adjusted(0, 0, -1, -1), false, 2);
        }
        // The 3.x arrow stands on a bar.
        const QRect arrowArea = in.adjusted(0, -2, 0, -4).translated(down ? 1 : 0, down ? 1 : 0);
        look::arrow(p, arrowArea, look::Arrow::Down, enabled);
        // Repeats the size formula of look::arrow, so the two must change together. A button of 18
        // by 23 gives an arrow area of 16 by 19 and a size of 5: the tip lies 3 below the centre,
        // the bar starts 5 below it, and one row stays empty between them. The bar is 11 wide,
        // like the arrow's base.
        const int barY = arrowArea.center().y() +
                         std::max(2, std::min(arrowArea.width(), arrowArea.height()) / 3) / 2 + 3;
        const int half = std::max(2, std::min(arrowArea.width(), arrowArea.height()) / 3);
        p.fillRect(QRect(arrowArea.center().x() - half, barY, 2 * half + 1, 2),
                   enabled ? look::frame : look::shadow);
    }
    void resizeEvent(QResizeEvent* e) override {
        QComboBox::resizeEvent(e);
        placeEdit();
    }

  public:
    // The list closes on the key's shortcut check already, before the key itself arrives: until
    // the events of the moment are done, the key is still the list's. The closed list gives the
    // keys back to its dialog, also where no window manager does.
    void hidePopup() override {
        QComboBox::hidePopup();
        closing = true;
        // A zero timer fires once the pending events are handled. Naming this widget as its
        // context drops the call if the widget is destroyed first.
        QTimer::singleShot(0, this, [this] { closing = false; });
        if (isVisible() && window()->isVisible()) window()->activateWindow();
    }
    // Read by droppedOrClosing, which answers WM_GETDLGCODE.
    bool closing = false;

  protected:
    void showEvent(QShowEvent* e) override {
        QComboBox::showEvent(e);
        placeEdit();
    }

  private:
    HWND hwnd_;
};

// Carries the model's selection and the window text over to Qt, with signals blocked so that a
// program's change isn't taken for a user's. Callers update the model and the window text first.
void mirrorSelection(Window* w) {
    ComboState* s = stateOf(w);
    QComboBox* combo = comboOf(w);
    if (!s || !combo) return;
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(s->model.selection);
    // Setting the index also puts that item's text, or nothing for -1, into the edit field. The
    // window text is therefore written afterwards, or typed text that matches no item would be
    // lost.
    if (QLineEdit* e = combo->lineEdit()) {
        const QSignalBlocker blockEdit(e);
        e->setText(look::textOf(*w));
    }
    combo->update();
}

// The window text follows the chosen item, in both kinds.
void takeSelectedText(Window* w) {
    ComboState* s = stateOf(w);
    // With nothing chosen, an edit field keeps what it holds, while a drop-down list has no text
    // left to show. The state isn't tested here: callers have already found it.
    if (s->model.selection >= 0)
        w->text = s->model.items[static_cast<std::size_t>(s->model.selection)];
    else if (!s->editable)
        w->text.clear();
}

// Shrinks the window to one line and gives the rest of droppedHeight to the list. With a font 16
// high, a line takes 23 and an item 18, so a height of 120 shows (120 - 23) / 18 = 5 items.
void fitHeight(Window* w) {
    ComboState* s = stateOf(w);
    QComboBox* combo = comboOf(w);
    if (!s || !combo) return;
    const int line = lineHeight(combo->font());
    const int itemHeight = QFontMetrics(combo->font()).height() + 2;
    combo->setMaxVisibleItems(std::max(1, (s->droppedHeight - line) / std::max(1, itemHeight)));
    // The rectangle is corrected before the geometry is applied, so a WM_SIZE that follows finds
    // the height of one line and doesn't take it for a new list height.
    if (w->rect.bottom - w->rect.top != line) {
        w->rect.bottom = w->rect.top + line;
        backend::applyGeometry(*w);
    }
}

// Cuts UTF-8 text to at most limit bytes without splitting a character: while the first byte cut
// off is a continuation byte, the cut moves back. "aé" is 3 bytes; at a limit of 2 the cut falls
// inside the é, moves back to 1 and leaves "a".
std::string cutToBytes(const std::string& text, int limit) {
    if (static_cast<int>(text.size()) <= limit) return text;
    std::size_t n = static_cast<std::size_t>(std::max(0, limit));
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

bool dropped(QComboBox* combo) {
    return combo->view() && combo->view()->isVisible();
}
bool droppedOrClosing(QComboBox* combo) {
    // The cast holds because makeComboBox creates every combo here as a ComboWidget.
    return dropped(combo) || static_cast<ComboWidget*>(combo)->closing;
}

// The keys of the list: in the open list the arrows move the highlight, Enter chooses the
// highlighted item and closes the list, Escape closes it leaving the choice as it was; in the
// closed one the arrows choose the next or the previous item.
void listKey(HWND hwnd, QComboBox* combo, UINT vk) {
    ComboState* s = stateOf(findWindow(hwnd));
    const auto count = static_cast<int>(s->model.items.size());
    if (dropped(combo)) {
        QAbstractItemView* view = combo->view();
        // No highlight counts as -1, so Down then goes to item 0.
        const int at = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
        if (vk == VK_DOWN || vk == VK_UP) {
            const int next = std::clamp(at + (vk == VK_DOWN ? 1 : -1), 0, count - 1);
            // This moves the view's highlight and leaves the model's selection alone, which is why
            // Escape has nothing to undo.
            if (count > 0) view->setCurrentIndex(view->model()->index(next, 0));
        } else if (vk == VK_RETURN) {
            // The row was read before closing, and the list is closed before the parent hears of
            // the choice. Choosing the item already selected sends nothing.
            combo->hidePopup();
            if (at >= 0 && at != s->model.selection) userSelectComboItem(hwnd, at);
        } else if (vk == VK_ESCAPE) {
            combo->hidePopup();
        }
        return;
    }
    if ((vk == VK_DOWN || vk == VK_UP) && count > 0) {
        // At either end the clamp gives the same item again and nothing is sent: with 3 items and
        // item 2 chosen, Down stays at 2. With none chosen, Up and Down both choose item 0.
        const int next = std::clamp(s->model.selection + (vk == VK_DOWN ? 1 : -1), 0, count - 1);
        if (next != s->model.selection) userSelectComboItem(hwnd, next);
    }
}

LRESULT CALLBACK_comboBox(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    ComboState* s = stateOf(w);
    QComboBox* combo = comboOf(w);
    if (!s || !combo) return DefWindowProc(hwnd, message, wParam, lParam);
    ListBoxModel& m = s->model;
    // The index is the signed low word, so 0xFFFF and a full-width -1 both mean -1.
    const int index = static_cast<std::int16_t>(wParam);
    const auto count = static_cast<int>(m.items.size());
    const auto textParam = [lParam] {
        const char* t = reinterpret_cast<const char*>(lParam);
        return std::string(t ? t : "");
    };
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const std::string item = textParam();
        // The model decides the place, and Qt gets the item at that same row; the two lists must
        // agree row by row, since indexes pass between them unchanged.
        const int at = message == CB_ADDSTRING ? m.add(item) : m.insert(index, item);
        {
            const QSignalBlocker block(combo);
            combo->insertItem(at, QString::fromUtf8(item.c_str()));
        }
        // Qt may make the first item of an empty combo current by itself; this puts the model's
        // selection back.
        mirrorSelection(w);
        return at;
    }
    case CB_DELETESTRING: {
        const int left = m.remove(index);
        // Leaving before Qt's row is removed keeps both lists alike when the model refuses the
        // index.
        if (left < 0) return CB_ERR;
        {
            const QSignalBlocker block(combo);
            combo->removeItem(index);
        }
        takeSelectedText(w);
        mirrorSelection(w);
        return left;
    }
    case CB_RESETCONTENT: {
        m.clear();
        w->text.clear();
        {
            const QSignalBlocker block(combo);
            combo->clear();
        }
        mirrorSelection(w);
        return CB_OKAY;
    }
    case CB_SETCURSEL: {
        // An index of -1 clears the selection and still returns CB_ERR, as in Windows; so does an
        // index the model refuses.
        const bool ok = m.select(index) && index >= 0;
        if (!ok) m.select(-1);
        takeSelectedText(w);
        mirrorSelection(w);
        return ok ? index : CB_ERR;
    }
    case CB_GETCURSEL:
        return m.selection;
    case CB_GETCOUNT:
        return count;
    case CB_GETLBTEXT: {
        if (index < 0 || index >= count || !lParam) return CB_ERR;
        const std::string& t = m.items[static_cast<std::size_t>(index)];
        // The terminating null is copied too, so the caller's buffer needs one byte more than
        // CB_GETLBTEXTLEN reports: "abc" has length 3 and writes 4 bytes.
        std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
    }
    case CB_GETLBTEXTLEN:
        if (index < 0 || index >= count) return CB_ERR;
        return static_cast<LRESULT>(m.items[static_cast<std::size_t>(index)].size());
    case CB_FINDSTRING: {
        const int found = m.findPrefix(index, textParam());
        return found < 0 ? CB_ERR : found;
    }
    case CB_SELECTSTRING: {
        const int found = m.findPrefix(index, textParam());
        // Without a match the earlier choice and text stay as they were.
        if (found < 0) return CB_ERR;
        m.select(found);
        takeSelectedText(w);
        mirrorSelection(w);
        return found;
    }
    case CB_LIMITTEXT:
        // Zero asks for the largest limit. It applies to later typing; text already there, or set
        // by the program, isn't cut.
        s->limit = wParam == 0 ? 65535 : static_cast<int>(wParam);
        return TRUE;
    case CB_SETEDITSEL:
        if (QLineEdit* e = combo->lineEdit()) {
            // The low word is the start, the high word the end, both signed. Start 2 and end 5
            // select 3 characters; an end of -1 reaches to the end of the text, and a start of -1
            // removes the selection.
            const int start = static_cast<std::int16_t>(LOWORD(lParam));
            const int end = static_cast<std::int16_t>(HIWORD(lParam));
            if (start < 0)
                e->deselect();
            else
                e->setSelection(start,
                                (end < 0 ? static_cast<int>(e->text().size()) : end) - start);
            return TRUE;
        }
        return CB_ERR;
    case CB_GETEDITSEL:
        if (QLineEdit* e = combo->lineEdit()) {
            // Without a selection both words give the cursor's position.
            const int from = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            const int to =
                e->hasSelectedText() ? from + static_cast<int>(e->selectedText().size()) : from;
            return MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to));
        }
        return CB_ERR;
    case CB_SHOWDROPDOWN:
        if (wParam)
            combo->showPopup();
        else
            combo->hidePopup();
        return TRUE;
    case WM_SETTEXT: {
        if (s->editable) {
            const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
            mirrorSelection(w);
            return r;
        }
        // A drop-down list shows only its items: the text chooses the item it names.
        const std::string text = textParam();
        // The first item that matches without regard to case is chosen; if none does, the choice
        // stays and the caller gets CB_ERR.
        for (int i = 0; i < count; ++i)
            if (compareNoCase(m.items[static_cast<std::size_t>(i)], text) == 0) {
                m.select(i);
                takeSelectedText(w);
                mirrorSelection(w);
                return TRUE;
            }
        return CB_ERR;
    }
    case WM_SETFONT: {
        // fitHeight measures the combo's font, so the default handling of the new font comes
        // first.
        const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        fitHeight(w);
        return r;
    }
    case WM_SIZE: // a new height from the program is the dropped list's
        if (w->rect.bottom - w->rect.top != lineHeight(combo->font())) {
            s->droppedHeight = w->rect.bottom - w->rect.top;
            fitHeight(w);
        }
        return 0;
    case WM_GETDLGCODE: // an open list keeps Enter and Escape: they only close it
        return droppedOrClosing(combo) && (wParam == VK_RETURN || wParam == VK_ESCAPE)
                   ? DLGC_WANTMESSAGE
                   : 0;
    case WM_KEYDOWN:
        // The dialog is offered the key first; what it leaves goes to the list.
        if (dialogKeyFromControl(hwnd, wParam, false)) return 0;
        listKey(hwnd, combo, static_cast<UINT>(wParam));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

QWidget* makeComboBox(Window& w, QWidget* parent) {
    auto state = std::make_unique<ComboState>();
    state->model.sorted = (w.style & CBS_SORT) != 0;
    // The low two bits of the style are a number, not separate flags: CBS_DROPDOWNLIST is 3 and
    // contains the bits of both other kinds, so they are compared as a whole.
    state->editable = (w.style & 0x03) == CBS_DROPDOWN || (w.style & 0x03) == CBS_SIMPLE;
    // Must be read before the rectangle is cut down to one line below.
    state->droppedHeight = w.rect.bottom - w.rect.top;
    // Copied because the state pointer is empty after the move.
    const bool editable = state->editable;
    w.control = std::move(state);
    auto* combo = new ComboWidget(w.handle, parent);
    combo->setFont(look::systemFont());
    combo->setEditable(editable);
    // Otherwise Enter in the edit field would add the typed text to Qt's list, and its rows would
    // no longer match the model's.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->view()->setStyleSheet(
        QStringLiteral("QAbstractItemView { border: 1px solid black; background: white; "
                       "color: black; selection-background-color: #000080; "
                       "selection-color: white; }"));
    const HWND hwnd = w.handle;
    if (QLineEdit* e = combo->lineEdit()) {
        e->setFrame(false);
        e->setStyleSheet(
            QStringLiteral("QLineEdit { background: white; color: black; border: none; }"));
        e->setText(look::textOf(w));
        // textEdited reports the user's typing and not setText. The lambda keeps the handle, and
        // the window is looked up again at each call.
        QObject::connect(e, &QLineEdit::textEdited, combo, [hwnd](const QString& text) {
            userEditComboText(hwnd, text.toUtf8().toStdString());
        });
    }
    // activated comes from a user's choice, not from setCurrentIndex, so the program's changes
    // don't arrive here.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [hwnd](int index) { userSelectComboItem(hwnd, index); });
    // The control is one line high; the rest of the template's height is the list's.
    w.rect.bottom = w.rect.top + lineHeight(combo->font());
    combo->setMaxVisibleItems(std::max(1, (w.rect.bottom - w.rect.top) / 16));
    return combo;
}

} // namespace

void userSelectComboItem(HWND hwnd, int index) {
    Window* w = findWindow(hwnd);
    ComboState* s = stateOf(w);
    if (!s || !s->model.select(index) || index < 0) return;
    takeSelectedText(w);
    mirrorSelection(w);
    // Model, text and widget already agree when the parent is told, so its handler can query the
    // combo. The window isn't used afterwards, as the handler may destroy it.
    notifyParent(hwnd, CBN_SELCHANGE);
}

// Takes the field's whole text, not just the new characters.
void userEditComboText(HWND hwnd, const std::string& typed) {
    Window* w = findWindow(hwnd);
    ComboState* s = stateOf(w);
    if (!s || !s->editable) return;
    const std::string text = cutToBytes(typed, s->limit);
    const bool changed = text != w->text;
    w->text = text;
    // Qt's field is rewritten only where it differs, as after a cut, because setText moves the
    // cursor to the end. With a limit of 3 and "abc" in the field, typing d gives "abcd": the
    // field goes back to "abc" and, with the text unchanged, nothing is sent.
    if (QLineEdit* e = comboOf(w)->lineEdit(); e && e->text() != look::textOf(*w)) {
        const QSignalBlocker block(e);
        e->setText(look::textOf(*w));
    }
    if (!changed) return;
    notifyParent(hwnd, CBN_EDITUPDATE);
    // The parent may destroy the window while handling the first notification.
    if (findWindow(hwnd)) notifyParent(hwnd, CBN_EDITCHANGE);
}

void registerComboBox() {
    registerControl("COMBOBOX", CALLBACK_comboBox, makeComboBox);
}

} // namespace win::detail
