// The SCROLLBAR control as the dialogs use it: a small pair of arrows. A press on an arrow sends
// WM_VSCROLL (WM_HSCROLL for SBS_HORZ) with SB_LINEUP or SB_LINEDOWN to the parent, repeated while
// held, and SB_ENDSCROLL when released; a press between long arrows pages. As in the 16-bit
// world, lParam carries the position in its low word and the scroll bar's handle in its high word.
#include "core/dialog_manager.h"
#include "qt/control_hands.h"
#include "qt/control_look.h"
#include "qt/widgets.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace win::detail {
namespace {

enum class Part { None, LineUp, PageUp, PageDown, LineDown };

struct ScrollState : ControlState {
    bool vertical = true;
    int position = 0;
    Part pressed = Part::None;
};

ScrollState* stateOf(Window* w) {
    return w ? dynamic_cast<ScrollState*>(w->control.get()) : nullptr;
}

UINT codeOf(Part part) {
    switch (part) {
    case Part::LineUp:
        return SB_LINEUP;
    case Part::LineDown:
        return SB_LINEDOWN;
    case Part::PageUp:
        return SB_PAGEUP;
    case Part::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

void tellParent(HWND hwnd, UINT code) {
    Window* w = findWindow(hwnd);
    ScrollState* s = stateOf(w);
    if (!s || !w->parent) return;
    SendMessage(w->parent, s->vertical ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
                MAKELONG(static_cast<WORD>(s->position), hwnd));
}

class SpinWidget : public QWidget {
  public:
    SpinWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
        setFocusPolicy(Qt::NoFocus);
        QObject::connect(&repeat_, &QTimer::timeout, this, [this] {
            ScrollState* s = stateOf(findWindow(hwnd_));
            if (!s || s->pressed == Part::None) return repeat_.stop();
            repeat_.setInterval(60); // after the first pause, the arrow repeats quickly
            if (partAt(mapFromGlobal(QCursor::pos())) == s->pressed)
                tellParent(hwnd_, codeOf(s->pressed));
        });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        ScrollState* s = stateOf(findWindow(hwnd_));
        if (!s) return;
        QPainter p(this);
        const auto [first, second] = arrowRects(*s);
        const QRect track =
            s->vertical ? QRect(0, first.bottom() + 1, width(), second.top() - first.bottom() - 1)
                        : QRect(first.right() + 1, 0, second.left() - first.right() - 1, height());
        if (track.width() > 0 && track.height() > 0) {
            p.fillRect(track, look::highlight);
            p.fillRect(track, QBrush(look::face, Qt::Dense4Pattern));
            p.setPen(look::frame);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        const bool enabled = isEnabled();
        paintArrow(p, first, s->pressed == Part::LineUp,
                   s->vertical ? look::Arrow::Up : look::Arrow::Left, enabled);
        paintArrow(p, second, s->pressed == Part::LineDown,
                   s->vertical ? look::Arrow::Down : look::Arrow::Right, enabled);
    }

    void mousePressEvent(QMouseEvent* e) override {
        ScrollState* s = stateOf(findWindow(hwnd_));
        if (!s || e->button() != Qt::LeftButton) return;
        s->pressed = partAt(e->position().toPoint());
        if (s->pressed == Part::None) return;
        update();
        tellParent(hwnd_, codeOf(s->pressed));
        repeat_.start(400);
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        ScrollState* s = stateOf(findWindow(hwnd_));
        if (!s || e->button() != Qt::LeftButton || s->pressed == Part::None) return;
        s->pressed = Part::None;
        repeat_.stop();
        update();
        tellParent(hwnd_, SB_ENDSCROLL);
    }

  private:
    std::pair<QRect, QRect> arrowRects(const ScrollState& s) const {
        if (s.vertical) {
            const int h = std::min(width(), height() / 2);
            const int lower = height() - h;
            return {QRect(0, 0, width(), h), QRect(0, lower, width(), height() - lower)};
        }
        const int w = std::min(height(), width() / 2);
        const int right = width() - w;
        return {QRect(0, 0, w, height()), QRect(right, 0, width() - right, height())};
    }

    Part partAt(const QPoint& at) const {
        ScrollState* s = stateOf(findWindow(hwnd_));
        if (!s || !rect().contains(at)) return Part::None;
        const auto [first, second] = arrowRects(*s);
        if (first.contains(at)) return Part::LineUp;
        if (second.contains(at)) return Part::LineDown;
        const bool before = s->vertical ? at.y() < height() / 2 : at.x() < width() / 2;
        return before ? Part::PageUp : Part::PageDown;
    }

    static void paintArrow(QPainter& p, const QRect& r, bool pressed, look::Arrow direction,
                           bool enabled) {
        p.fillRect(r, look::face);
        p.setPen(look::frame);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const QRect in = r.adjusted(1, 1, -1, -1);
        if (pressed) {
            p.setPen(look::shadow);
            p.drawLine(in.topLeft(), in.topRight() - QPoint(1, 0));
            p.drawLine(in.topLeft(), in.bottomLeft() - QPoint(0, 1));
        } else {
            look::bevel(p, in.adjusted(0, 0, -1, -1), false, in.height() > 10 ? 2 : 1);
        }
        look::arrow(p, in.translated(pressed ? 1 : 0, pressed ? 1 : 0), direction, enabled);
    }

    HWND hwnd_;
    QTimer repeat_;
};

LRESULT CALLBACK_scrollBar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && dialogKeyFromControl(hwnd, wParam, false)) return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

QWidget* makeScrollBar(Window& w, QWidget* parent) {
    auto state = std::make_unique<ScrollState>();
    state->vertical = (w.style & SBS_VERT) != 0;
    w.control = std::move(state);
    return new SpinWidget(w.handle, parent);
}

} // namespace

void userClickSpin(HWND hwnd, bool up) {
    if (!stateOf(findWindow(hwnd))) return;
    tellParent(hwnd, up ? SB_LINEUP : SB_LINEDOWN);
    if (findWindow(hwnd)) tellParent(hwnd, SB_ENDSCROLL);
}

void registerScrollBar() {
    registerControl("SCROLLBAR", CALLBACK_scrollBar, makeScrollBar);
}

} // namespace win::detail
