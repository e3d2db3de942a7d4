// The SCROLLBAR control as the dialogs use it: a small pair of arrows. A press on an arrow sends
// WM_VSCROLL (WM_HSCROLL for SBS_HORZ) with SB_LINEUP or SB_LINEDOWN to the parent, repeated while
// held, and SB_ENDSCROLL when released; a press between long arrows pages. The press holds the
// mouse capture; a modal box or dialog cancels it (WM_CANCELMODE), which ends it like a release.
// As in the 16-bit world, lParam carries the position in its low word and the scroll bar's handle
// in its high word.
#include "core/dialog_manager.h"
#include "qt/control_hands.h"
#include "qt/control_look.h"
#include "qt/widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace win::detail {
namespace {

enum class Part { None, LineUp, PageUp, PageDown, LineDown };

struct ScrollState : ControlState {
    bool vertical = true;
    int position = 0;
    Part pressed = Part::None;
    bool telling = false;   // the parent is being told of a step
    bool cancelled = false; // the press was cancelled meanwhile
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

constexpr UINT repeatTimer = 1;
constexpr UINT firstPause = 400, repeatPeriod = 60;

std::pair<QRect, QRect> arrowRects(const ScrollState& s, const QSize& size) {
    if (s.vertical) {
        const int h = std::min(size.width(), size.height() / 2);
        const int lower = size.height() - h;
        return {QRect(0, 0, size.width(), h), QRect(0, lower, size.width(), size.height() - lower)};
    }
    const int w = std::min(size.height(), size.width() / 2);
    const int right = size.width() - w;
    return {QRect(0, 0, w, size.height()), QRect(right, 0, size.width() - right, size.height())};
}

Part partAt(HWND hwnd, const QPoint& at) {
    ScrollState* s = stateOf(findWindow(hwnd));
    QWidget* q = widgetOf(hwnd);
    if (!s || !q || !q->rect().contains(at)) return Part::None;
    const auto [first, second] = arrowRects(*s, q->size());
    if (first.contains(at)) return Part::LineUp;
    if (second.contains(at)) return Part::LineDown;
    const bool before = s->vertical ? at.y() < q->height() / 2 : at.x() < q->width() / 2;
    return before ? Part::PageUp : Part::PageDown;
}

void repaint(HWND hwnd) {
    if (QWidget* q = widgetOf(hwnd)) q->update();
}

// The press ends: by the release, or because a modal box or dialog took the mouse away.
void endPress(HWND hwnd, ScrollState* s) {
    s->pressed = Part::None;
    KillTimer(hwnd, repeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    repaint(hwnd);
}

// Tells the parent of one step of the press; a box the parent opens for it cancels the press,
// and the step then ends the scrolling like a release.
void step(HWND hwnd, Part part) {
    ScrollState* s = stateOf(findWindow(hwnd));
    s->telling = true;
    tellParent(hwnd, codeOf(part));
    s = stateOf(findWindow(hwnd));
    if (!s) return;
    s->telling = false;
    if (s->cancelled) {
        s->cancelled = false;
        tellParent(hwnd, SB_ENDSCROLL);
    }
}

void buttonDown(HWND hwnd, LPARAM lParam) {
    ScrollState* s = stateOf(findWindow(hwnd));
    const Part part = partAt(hwnd, QPoint(static_cast<std::int16_t>(LOWORD(lParam)),
                                          static_cast<std::int16_t>(HIWORD(lParam))));
    if (!s || part == Part::None) return;
    s->pressed = part;
    SetCapture(hwnd);
    repaint(hwnd);
    step(hwnd, part);
    s = stateOf(findWindow(hwnd));
    if (s && s->pressed == part) SetTimer(hwnd, repeatTimer, firstPause, nullptr);
}

// While held, the arrow repeats whenever the cursor is over it.
void repeat(HWND hwnd) {
    ScrollState* s = stateOf(findWindow(hwnd));
    if (!s || s->pressed == Part::None || GetCapture() != hwnd) {
        KillTimer(hwnd, repeatTimer);
        return;
    }
    SetTimer(hwnd, repeatTimer, repeatPeriod, nullptr);
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(hwnd, &cursor);
    if (partAt(hwnd, QPoint(cursor.x, cursor.y)) == s->pressed) step(hwnd, s->pressed);
}

void buttonUp(HWND hwnd) {
    ScrollState* s = stateOf(findWindow(hwnd));
    if (!s || s->pressed == Part::None) return;
    endPress(hwnd, s);
    tellParent(hwnd, SB_ENDSCROLL);
}

void cancelPress(HWND hwnd) {
    ScrollState* s = stateOf(findWindow(hwnd));
    if (!s || s->pressed == Part::None) return;
    endPress(hwnd, s);
    if (s->telling)
        s->cancelled = true; // the end follows once the parent has returned
    else
        tellParent(hwnd, SB_ENDSCROLL);
}

class SpinWidget : public QWidget {
  public:
    SpinWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        ScrollState* s = stateOf(findWindow(hwnd_));
        if (!s) return;
        QPainter p(this);
        const auto [first, second] = arrowRects(*s, size());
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

    // The press and the release reach the control as the messages a window gets.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPoint at = e->position().toPoint();
        SendMessage(hwnd_, WM_LBUTTONDOWN, 0x0001,
                    MAKELONG(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPoint at = e->position().toPoint();
        SendMessage(hwnd_, WM_LBUTTONUP, 0,
                    MAKELONG(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
    }

  private:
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
};

LRESULT CALLBACK_scrollBar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (dialogKeyFromControl(hwnd, wParam, false)) return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        buttonDown(hwnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        buttonUp(hwnd);
        return 0;
    case WM_TIMER:
        if (wParam == repeatTimer) repeat(hwnd);
        return 0;
    case WM_CANCELMODE:
        cancelPress(hwnd);
        return 0;
    default:
        break;
    }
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
