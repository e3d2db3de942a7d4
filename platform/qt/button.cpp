// The BUTTON control and BWCC's "BorCheck" and "BorRadio": push buttons, check boxes, radio
// buttons and group boxes. The tick lives in the control's state; the widget only paints it.
// A check the program sets never notifies; a user's click sends BN_CLICKED.
#include "core/dialog_manager.h"
#include "core/text_fold.h"
#include "qt/button_messages.h"
#include "qt/control_hands.h"
#include "qt/control_look.h"
#include "qt/gdi_objects.h"
#include "qt/widgets.h"

#include <QAbstractButton>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

namespace win::detail {
namespace {

enum class Flavour {
    Push,
    DefPush,
    Check,
    AutoCheck,
    ThreeState,
    AutoThreeState,
    Radio,
    AutoRadio,
    Group
};

struct ButtonState : ControlState {
    Flavour flavour = Flavour::Push;
    bool bwcc = false; // "BorCheck" and "BorRadio" draw BWCC's box and diamond
    int check = 0;     // 0 clear, 1 ticked, 2 indeterminate
    bool pushed = false;
};

Flavour flavourOf(const Window& w) {
    const std::string c = foldCase(w.className);
    const DWORD low = w.style & 0x0F;
    if (c == "borcheck") {
        if (low == BS_AUTOCHECKBOX) return Flavour::AutoCheck;
        if (low == BS_3STATE) return Flavour::ThreeState;
        if (low == BS_AUTO3STATE) return Flavour::AutoThreeState;
        return Flavour::Check;
    }
    if (c == "borradio") return low == BS_AUTORADIOBUTTON ? Flavour::AutoRadio : Flavour::Radio;
    switch (low) {
    case BS_DEFPUSHBUTTON:
        return Flavour::DefPush;
    case BS_CHECKBOX:
        return Flavour::Check;
    case BS_AUTOCHECKBOX:
        return Flavour::AutoCheck;
    case BS_3STATE:
        return Flavour::ThreeState;
    case BS_AUTO3STATE:
        return Flavour::AutoThreeState;
    case BS_RADIOBUTTON:
        return Flavour::Radio;
    case BS_AUTORADIOBUTTON:
        return Flavour::AutoRadio;
    case BS_GROUPBOX:
        return Flavour::Group;
    default:
        return Flavour::Push;
    }
}

bool isRadio(Flavour f) {
    return f == Flavour::Radio || f == Flavour::AutoRadio;
}
bool isCheck(Flavour f) {
    return f == Flavour::Check || f == Flavour::AutoCheck || f == Flavour::ThreeState ||
           f == Flavour::AutoThreeState;
}

ButtonState* stateOf(Window* w) {
    return w ? dynamic_cast<ButtonState*>(w->control.get()) : nullptr;
}

QColor backgroundBehind(const Window& w) {
    if (Window* parent = findWindow(w.parent))
        if (const QBrush* b = brushOf(parent->classBackground); b && b->style() == Qt::SolidPattern)
            return b->color();
    return look::highlight;
}

class ButtonWidget : public QAbstractButton {
  public:
    ButtonWidget(HWND hwnd, QWidget* parent) : QAbstractButton(parent), hwnd_(hwnd) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        Window* w = findWindow(hwnd_);
        ButtonState* s = stateOf(w);
        if (!s) return;
        QPainter p(this);
        p.setFont(font());
        const QString text = look::textOf(*w);
        const bool enabled = isEnabled();
        switch (s->flavour) {
        case Flavour::Push:
        case Flavour::DefPush: {
            const bool pressed = isDown() || s->pushed;
            look::pushFace(p, rect(), pressed, s->flavour == Flavour::DefPush && isEnabled());
            const QRect area =
                rect().adjusted(3, 3, -3, -3).translated(pressed ? 1 : 0, pressed ? 1 : 0);
            const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
            look::controlText(p, area, flags, text, enabled, false);
            if (hasFocus()) {
                const QRect t = p.boundingRect(area, flags, text).adjusted(-2, -1, 2, 1);
                look::focusRect(p, t.intersected(rect().adjusted(3, 3, -3, -3)));
            }
            break;
        }
        case Flavour::Group:
            paintGroup(p, *w, text, enabled);
            break;
        default:
            paintMark(p, *s, (w->style & BS_LEFTTEXT) != 0, text, enabled);
            break;
        }
    }

  private:
    void paintGroup(QPainter& p, const Window& w, const QString& text, bool enabled) {
        const QFontMetrics m(font());
        const int mid = m.height() / 2;
        const QRect box = rect().adjusted(0, mid, -1, -1);
        const bool bwccParent =
            foldCase(findWindow(w.parent) ? findWindow(w.parent)->className : "") == "bordlg";
        if (bwccParent) { // etched, as on BWCC's grey
            p.setPen(look::shadow);
            p.drawRect(box.adjusted(0, 0, -1, -1));
            p.setPen(look::highlight);
            p.drawRect(box.adjusted(1, 1, 0, 0));
        } else {
            p.setPen(look::frame);
            p.drawRect(box);
        }
        if (text.isEmpty()) return;
        const QRect t(8, 0, m.horizontalAdvance(QString(text).remove('&')) + 4, m.height());
        p.fillRect(t, backgroundBehind(w));
        look::controlText(p, t, Qt::AlignCenter | Qt::TextShowMnemonic, text, enabled, bwccParent);
    }

    void paintMark(QPainter& p, const ButtonState& s, bool leftText, const QString& text,
                   bool enabled) {
        const int size = 12;
        const int y = (height() - size) / 2;
        const QRect mark(leftText ? width() - size - 1 : 1, y, size, size);
        const QRect textArea = leftText ? QRect(0, 0, width() - size - 6, height())
                                        : QRect(size + 6, 0, width() - size - 6, height());
        if (isRadio(s.flavour)) {
            if (s.bwcc)
                diamond(p, mark, s.check != 0, enabled);
            else
                circle(p, mark, s.check != 0, enabled);
        } else if (s.bwcc) {
            tickBox(p, mark, s.check, enabled);
        } else {
            crossBox(p, mark, s.check, enabled);
        }
        const int flags =
            Qt::AlignVCenter | Qt::TextShowMnemonic | (leftText ? Qt::AlignRight : Qt::AlignLeft);
        look::controlText(p, textArea, flags, text, enabled, s.bwcc);
        if (hasFocus() && !text.isEmpty()) {
            const QRect t = p.boundingRect(textArea, flags, text).adjusted(-1, 0, 1, 0);
            look::focusRect(p, t.intersected(rect()));
        }
    }

    static void crossBox(QPainter& p, const QRect& r, int check, bool enabled) {
        p.fillRect(r, check == 2 ? look::face : look::highlight);
        p.setPen(enabled ? look::frame : look::shadow);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (!check) return;
        p.setPen(check == 2 || !enabled ? look::shadow : look::frame);
        const QRect in = r.adjusted(2, 2, -3, -3);
        p.drawLine(in.topLeft(), in.bottomRight());
        p.drawLine(in.bottomLeft(), in.topRight());
    }

    static void tickBox(QPainter& p, const QRect& r, int check, bool enabled) {
        p.fillRect(r, check == 2 ? look::face : look::highlight);
        p.setPen(look::frame);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        look::bevel(p, r.adjusted(1, 1, -1, -1), true, 1);
        if (!check) return;
        QPen pen(check == 2 || !enabled ? look::shadow : look::frame);
        pen.setWidth(2);
        p.save();
        p.setPen(pen);
        const QRect in = r.adjusted(3, 3, -3, -3);
        p.drawPolyline(
            QPolygon({QPoint(in.left(), in.center().y()), QPoint(in.left() + 2, in.bottom() - 1),
                      QPoint(in.right(), in.top())}));
        p.restore();
    }

    static void diamond(QPainter& p, const QRect& r, bool checked, bool enabled) {
        // BWCC's radio button: a diamond, raised when clear, pressed in with a dark core when set.
        const QPoint c = r.center();
        const int h = r.width() / 2 + 1;
        const auto shape = [&](int k) {
            return QPolygon({QPoint(c.x(), c.y() - k), QPoint(c.x() + k, c.y()),
                             QPoint(c.x(), c.y() + k), QPoint(c.x() - k, c.y())});
        };
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(look::face);
        p.drawPolygon(shape(h));
        for (int k = h; k > h - 2; --k) {
            const QPoint top(c.x(), c.y() - k), right(c.x() + k, c.y()), bottom(c.x(), c.y() + k),
                left(c.x() - k, c.y());
            p.setPen(k == h ? (checked ? look::shadow : look::highlight)
                            : (checked ? look::frame : look::face));
            p.drawLine(left, top);
            p.drawLine(top, right);
            p.setPen(k == h ? (checked ? look::highlight : look::frame)
                            : (checked ? look::face : look::shadow));
            p.drawLine(right, bottom);
            p.drawLine(bottom, left);
        }
        if (checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(enabled ? look::frame : look::shadow);
            p.drawPolygon(shape(h - 4));
        }
        p.restore();
    }

    static void circle(QPainter& p, const QRect& r, bool checked, bool enabled) {
        p.save();
        p.setPen(enabled ? look::frame : look::shadow);
        p.setBrush(look::highlight);
        p.drawEllipse(r.adjusted(0, 0, -1, -1));
        if (checked) {
            p.setBrush(enabled ? look::frame : look::shadow);
            p.drawEllipse(r.adjusted(3, 3, -4, -4));
        }
        p.restore();
    }

    HWND hwnd_;
};

// The radio buttons of a button's group: its siblings from the last WS_GROUP before it up to the
// next WS_GROUP.
std::vector<HWND> groupOf(HWND button) {
    const std::vector<HWND> siblings = childrenOf(GetParent(button));
    const auto at = std::find(siblings.begin(), siblings.end(), button);
    if (at == siblings.end()) return {};
    auto first = at;
    while (first != siblings.begin() && !(findWindow(*first)->style & WS_GROUP))
        --first;
    auto last = at + 1;
    while (last != siblings.end() && !(findWindow(*last)->style & WS_GROUP))
        ++last;
    return std::vector<HWND>(first, last);
}

void setCheck(Window* w, int check) {
    ButtonState* s = stateOf(w);
    if (!s) return;
    if (isRadio(s->flavour) || s->flavour == Flavour::Check || s->flavour == Flavour::AutoCheck)
        check = check ? 1 : 0;
    else if (!isCheck(s->flavour))
        return;
    check = std::clamp(check, 0, 2);
    if (s->check == check) return;
    s->check = check;
    if (auto* q = static_cast<QWidget*>(w->widget)) q->update();
}

LRESULT CALLBACK_button(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    ButtonState* s = stateOf(w);
    auto* q = w ? static_cast<QWidget*>(w->widget) : nullptr;
    if (!s || !q) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case BM_GETCHECK:
        return s->check;
    case BM_SETCHECK:
        setCheck(w, static_cast<int>(wParam));
        return 0;
    default:
        if (const auto r =
                commonButtonMessage(hwnd, q, s->pushed, s->check, s->flavour != Flavour::Group,
                                    message, wParam, lParam))
            return *r;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

QWidget* makeButton(Window& w, QWidget* parent) {
    auto state = std::make_unique<ButtonState>();
    state->flavour = flavourOf(w);
    const std::string c = foldCase(w.className);
    state->bwcc = c == "borcheck" || c == "borradio";
    const bool group = state->flavour == Flavour::Group;
    w.control = std::move(state);
    auto* b = new ButtonWidget(w.handle, parent);
    b->setFont(look::systemFont());
    if (group) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const HWND hwnd = w.handle;
    QObject::connect(b, &QAbstractButton::clicked, b, [hwnd] { userClickButton(hwnd); });
    holdCaptureWhilePressed(b, hwnd);
    return b;
}

} // namespace

void userClickButton(HWND hwnd) {
    Window* w = findWindow(hwnd);
    ButtonState* s = stateOf(w);
    if (!s) {
        if (controlKindOf(hwnd) == ControlKind::BorBtn) notifyParent(hwnd, BN_CLICKED);
        return;
    }
    switch (s->flavour) {
    case Flavour::Group:
        return;
    case Flavour::AutoCheck:
        setCheck(w, s->check ? 0 : 1);
        break;
    case Flavour::AutoThreeState:
        setCheck(w, (s->check + 1) % 3);
        break;
    case Flavour::AutoRadio:
        for (HWND other : groupOf(hwnd)) {
            Window* o = findWindow(other);
            ButtonState* os = stateOf(o);
            if (os && isRadio(os->flavour)) setCheck(o, other == hwnd ? 1 : 0);
        }
        break;
    default:
        break;
    }
    notifyParent(hwnd, BN_CLICKED);
}

void registerButtons() {
    registerControl("BUTTON", CALLBACK_button, makeButton);
    registerControl("BorCheck", CALLBACK_button, makeButton);
    registerControl("BorRadio", CALLBACK_button, makeButton);
}

} // namespace win::detail

namespace win::detail {

std::optional<LRESULT> commonButtonMessage(HWND hwnd, QWidget* q, bool& pushed, int check,
                                           bool spaceClicks, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    switch (message) {
    case BM_GETSTATE:
        return check | (pushed ? 4 : 0) | (q->hasFocus() ? 8 : 0);
    case BM_SETSTATE:
        pushed = wParam != 0;
        q->update();
        return 0;
    case WM_SETTEXT: {
        const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        q->update();
        return r;
    }
    case WM_KEYDOWN:
        if (dialogKeyFromControl(hwnd, wParam, false)) return 0;
        if (wParam == VK_SPACE && spaceClicks && IsWindowEnabled(hwnd)) userClickButton(hwnd);
        return 0;
    case WM_CANCELMODE:
        if (auto* b = qobject_cast<QAbstractButton*>(q); b && b->isDown()) b->setDown(false);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        return std::nullopt;
    }
}

void holdCaptureWhilePressed(QAbstractButton* button, HWND hwnd) {
    QObject::connect(button, &QAbstractButton::pressed, button, [hwnd] { SetCapture(hwnd); });
    QObject::connect(button, &QAbstractButton::released, button, [hwnd] {
        if (GetCapture() == hwnd) ReleaseCapture();
    });
}

} // namespace win::detail
