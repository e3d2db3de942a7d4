// The Qt widget behind each window: its painting and the mouse and key messages it turns into.
#include "qt/widgets.h"

#include "qt/control_look.h"
#include "qt/gdi_objects.h"
#include "qt/qt_backend.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#if ORVIAL_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace win::detail {
namespace {

struct ControlKind {
    ControlFactory factory;
};

std::map<std::string, ControlKind>& controlKinds() {
    static std::map<std::string, ControlKind> all;
    return all;
}

constexpr const char* hwndProperty = "win.hwnd";

WPARAM mouseKeys(const QMouseEvent* e) {
    WPARAM k = 0;
    if (e->buttons() & Qt::LeftButton) k |= 0x0001;
    if (e->buttons() & Qt::RightButton) k |= 0x0002;
    if (e->modifiers() & Qt::ShiftModifier) k |= 0x0004;
    if (e->modifiers() & Qt::ControlModifier) k |= 0x0008;
    if (e->buttons() & Qt::MiddleButton) k |= 0x0010;
    return k;
}

LPARAM pointParam(const QPoint& p) {
    return MAKELONG(static_cast<WORD>(static_cast<std::int16_t>(p.x())),
                    static_cast<WORD>(static_cast<std::int16_t>(p.y())));
}

UINT buttonMessage(Qt::MouseButton b, bool down) {
    switch (b) {
    case Qt::RightButton:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

LPARAM keyParam(const QKeyEvent* e, bool up) {
    LPARAM lp = 1 | (static_cast<LPARAM>(e->nativeScanCode() & 0xFF) << 16);
    if (e->modifiers() & Qt::AltModifier) lp |= 0x20000000; // the context code: Alt is down
    if (up) lp |= static_cast<LPARAM>(0xC0000000u);
    // The previous key state: a press the desktop repeats finds the key already down.
    else if (e->isAutoRepeat())
        lp |= 0x40000000;
    return lp;
}

QRect toQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// What a framed window offers and shows, told to an X window manager before the window is
// mapped: Qt gives every frame a sizing border and leaves decorations out without a close box,
// while a window of the time has what its style names and nothing else (a message box: title
// and close).
void tellFrame(QWidget& q, const Window& w) {
#if ORVIAL_XCB
    if ((w.style & WS_CAPTION) != WS_CAPTION) return; // no frame: Qt's hints say so already
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    enum : std::uint32_t { giveFunctions = 1, giveDecorations = 2 };
    enum : std::uint32_t { sizing = 2, moving = 4, minimising = 8, maximising = 16, closing = 32 };
    enum : std::uint32_t { border = 2, grips = 4, title = 8, menu = 16, minBox = 32, maxBox = 64 };
    std::uint32_t functions = moving, decorations = border | title;
    if (w.style & WS_SYSMENU) {
        functions |= closing;
        decorations |= menu;
    }
    if (w.style & WS_MINIMIZEBOX) {
        functions |= minimising;
        decorations |= minBox;
    }
    if (w.style & WS_MAXIMIZEBOX) {
        functions |= maximising;
        decorations |= maxBox;
    }
    if (w.style & WS_THICKFRAME) {
        functions |= sizing;
        decorations |= grips;
    }
    const std::uint32_t hints[5] = {giveFunctions | giveDecorations, functions, decorations, 0, 0};
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(q.winId()), atom->atom,
                        atom->atom, 32, 5, hints);
    std::free(atom);
#else
    (void)q;
    (void)w;
#endif
}

} // namespace

WindowWidget::WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), hwnd_(hwnd) {
    setProperty(hwndProperty, static_cast<int>(hwnd));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WindowWidget::noteSize() {
    if (size() == seenSize_) return;
    seenSize_ = size();
    dirty_ = rect(); // a new size is painted anew
    if (surface_.isNull()) return;
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(Qt::white);
    QPainter p(&grown);
    p.drawImage(0, 0, surface_);
    p.end();
    surface_ = grown;
}

QImage& WindowWidget::surface() {
    noteSize();
    if (surface_.isNull()) {
        surface_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        surface_.fill(uniform_ ? *uniform_ : QColor(Qt::white));
    }
    uniform_.reset();
    return surface_;
}

void WindowWidget::paintAll(const QColor& colour) {
    noteSize();
    surface_ = QImage();
    uniform_ = colour;
}

void WindowWidget::startFromScreen() {
    QImage& picture = surface();
    picture.fill(Qt::white);
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = geometry();
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (shot.isNull()) return;
    QPainter p(&picture);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // The offscreen screen leaves what no window covers undefined: take only the windows.
        QRegion covered;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != this && top->isVisible()) covered += top->geometry();
        p.setClipRegion(covered.translated(-area.topLeft()));
    }
    p.drawPixmap(0, 0, shot);
}

void WindowWidget::markDirty(const QRect& area) {
    dirty_ = dirty_.united(area.isNull() ? rect() : area);
    update(area.isNull() ? rect() : area);
}

bool WindowWidget::takeDirty(QRect* area) {
    if (dirty_.isEmpty()) return false;
    if (area) *area = dirty_;
    dirty_ = QRect();
    return true;
}

void WindowWidget::paintEvent(QPaintEvent* e) {
    noteSize();
    if (!dirty_.isEmpty() && findWindow(hwnd_)) SendMessage(hwnd_, WM_PAINT, 0, 0);
    QPainter p(this);
    if (uniform_) {
        for (const QRect& area : e->region())
            p.fillRect(area, *uniform_);
        return;
    }
    surface();
    // Qt hands a copy of more than 65536 pixels to a pool of threads, started on first use: eight
    // threads to copy one window. In bands below that the copy stays a row-by-row memcpy here.
    const int bandRows = std::max(1, 16383 / std::max(1, width()));
    for (const QRect& area : e->region())
        for (int y = area.top(); y <= area.bottom(); y += bandRows) {
            const QRect band(area.left(), y, area.width(),
                             std::min(bandRows, area.bottom() + 1 - y));
            p.drawImage(band.topLeft(), surface_, band);
        }
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
    if (!takesInput()) return;
    PostMessage(hwnd_, buttonMessage(e->button(), true), mouseKeys(e),
                pointParam(e->position().toPoint()));
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (!takesInput()) return;
    PostMessage(hwnd_, buttonMessage(e->button(), false), mouseKeys(e),
                pointParam(e->position().toPoint()));
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!takesInput()) return;
    Window* w = findWindow(hwnd_);
    const bool wantsDouble = w && (w->classStyle & CS_DBLCLKS) && e->button() == Qt::LeftButton;
    PostMessage(hwnd_, wantsDouble ? WM_LBUTTONDBLCLK : buttonMessage(e->button(), true),
                mouseKeys(e), pointParam(e->position().toPoint()));
}

void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!takesInput()) return;
    PostMessage(hwnd_, WM_MOUSEMOVE, mouseKeys(e), pointParam(e->position().toPoint()));
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
    if (!takesInput()) return;
    const UINT vk = virtualKeyOf(e->key(), e->text());
    if (!vk) return QWidget::keyPressEvent(e);
    const bool alt = e->modifiers() & Qt::AltModifier;
    PostMessage(hwnd_, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, keyParam(e, false));
}

void WindowWidget::keyReleaseEvent(QKeyEvent* e) {
    if (!takesInput()) return;
    if (e->isAutoRepeat()) return;
    const UINT vk = virtualKeyOf(e->key(), e->text());
    if (!vk) return QWidget::keyReleaseEvent(e);
    const bool alt = e->modifiers() & Qt::AltModifier;
    PostMessage(hwnd_, alt ? WM_SYSKEYUP : WM_KEYUP, vk, keyParam(e, true));
}

void WindowWidget::closeEvent(QCloseEvent* e) {
    // The window decides: its WM_CLOSE handler destroys it or keeps it.
    e->ignore();
    if (!takesInput()) return;
    if (findWindow(hwnd_)) SendMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WindowWidget::moveEvent(QMoveEvent*) {
    Window* w = findWindow(hwnd_);
    if (!w || programMove || isChild(*w)) return;
    const RECT in = nonClientInsets(w->style);
    const int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    const QPoint client = geometry().topLeft();
    w->rect = RECT{client.x() - in.left, client.y() - in.top, client.x() - in.left + width,
                   client.y() - in.top + height};
    SendMessage(hwnd_, WM_MOVE, 0, pointParam(client));
}

void WindowWidget::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (findWindow(hwnd_)) SendMessage(hwnd_, WM_SETFOCUS, 0, 0);
}

void WindowWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isWindow() && findWindow(hwnd_))
        SendMessage(hwnd_, WM_ACTIVATE, isActiveWindow() ? 1 : 0, 0);
}

void registerControl(const char* className, WNDPROC proc, ControlFactory factory) {
    registerBuiltInClass(className, proc);
    std::string key(className);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    controlKinds()[key] = ControlKind{factory};
}

QWidget* widgetOf(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w ? static_cast<QWidget*>(w->widget) : nullptr;
}

HWND windowOfWidget(const QWidget* widget) {
    for (const QWidget* q = widget; q; q = q->parentWidget()) {
        const QVariant v = q->property(hwndProperty);
        if (v.isValid()) return static_cast<HWND>(v.toInt());
    }
    return 0;
}

void notifyParent(HWND control, WORD code) {
    Window* w = findWindow(control);
    if (!w || !w->parent) return;
    SendMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), MAKELONG(control, code));
}

UINT virtualKeyOf(int key, const QString& text) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<UINT>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    // The punctuation keys of a German keyboard, by the codes its layout gives them.
    case Qt::Key_Comma:
    case Qt::Key_Semicolon:
        return 188;
    case Qt::Key_Period:
    case Qt::Key_Colon:
        return 190;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Plus:
    case Qt::Key_Asterisk:
        return 187;
    case Qt::Key_NumberSign:
    case Qt::Key_Apostrophe:
        return 191;
    case Qt::Key_Less:
    case Qt::Key_Greater:
    case Qt::Key_Bar:
        return 226;
    case Qt::Key_ssharp:
    case Qt::Key_Question:
        return 219;
    case Qt::Key_Udiaeresis:
        return 186;
    case Qt::Key_Odiaeresis:
        return 192;
    case Qt::Key_Adiaeresis:
        return 222;
    case Qt::Key_Dead_Acute:
    case Qt::Key_Dead_Grave:
        return 221;
    case Qt::Key_Dead_Circumflex:
    case Qt::Key_AsciiCircum:
        return 220;
    default:
        break;
    }
    (void)text;
    return 0;
}

void QtBackend::createWidget(Window& w) {
    QWidget* parentWidget = nullptr;
    if (isChild(w))
        parentWidget = widgetOf(w.parent);
    else if (w.parent)
        parentWidget = widgetOf(w.parent); // owner: stays above it

    std::string key = w.className;
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    QWidget* q = nullptr;
    if (auto it = controlKinds().find(key); it != controlKinds().end()) {
        q = it->second.factory(w, parentWidget);
        q->setProperty(hwndProperty, static_cast<int>(w.handle));
    } else {
        Qt::WindowFlags flags;
        if (!isChild(w)) {
            // An owned window (a message box, a dialog, a progress window) is a dialog of its
            // owner to a window manager: kept above it, without minimise and maximise buttons.
            flags = w.parent ? Qt::Dialog : Qt::Window;
            if ((w.style & WS_CAPTION) == WS_CAPTION) {
                flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
                if (w.style & WS_SYSMENU)
                    flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
                if (w.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
                if (w.style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
            } else {
                flags |= Qt::FramelessWindowHint;
                if (w.parent) flags |= Qt::Tool;
            }
        }
        q = new WindowWidget(w.handle, parentWidget, flags);
        // Tab goes round a window's controls, never through the window itself, where no focus
        // shows; a click or SetFocus still gives it the keys.
        if (!isChild(w)) q->setFocusPolicy(Qt::ClickFocus);
    }
    w.widget = q;
    if (!isChild(w)) q->setWindowTitle(QString::fromUtf8(w.text.c_str()));
    // The class icon is what the desktop shows for the window, in its frame and task list.
    if (const QImage* icon = isChild(w) ? nullptr : iconImage(w.classIcon))
        q->setWindowIcon(QIcon(QPixmap::fromImage(*icon)));
    applyEnabled(w);
    applyGeometry(w);
}

void QtBackend::destroyWidget(Window& w) {
    auto* q = static_cast<QWidget*>(w.widget);
    w.widget = nullptr;
    if (!q) return;
    q->hide();
    // Children of this window are gone already; Qt must not delete them a second time.
    q->setProperty(hwndProperty, QVariant());
    q->deleteLater();
}

void QtBackend::applyVisible(Window& w) {
    auto* q = static_cast<QWidget*>(w.widget);
    if (!q) return;
    // A window without a background of its own starts out showing what lies beneath it.
    if (w.visible && !q->isVisible() && !isChild(w)) {
        requireDisplay();
        const QBrush* background = brushOf(w.classBackground);
        auto* ww = dynamic_cast<WindowWidget*>(q);
        if (ww && background && background->style() == Qt::NoBrush) ww->startFromScreen();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) tellFrame(*q, w);
    }
    q->setVisible(w.visible);
}

void QtBackend::applyGeometry(Window& w) {
    auto* q = static_cast<QWidget*>(w.widget);
    if (!q) return;
    auto* ww = dynamic_cast<WindowWidget*>(q);
    if (ww) ww->programMove = true;
    if (isChild(w)) {
        q->setGeometry(toQRect(w.rect));
    } else {
        const RECT in = nonClientInsets(w.style);
        const QRect client(w.rect.left + in.left, w.rect.top + in.top,
                           std::max(1, w.rect.right - w.rect.left - in.left - in.right),
                           std::max(1, w.rect.bottom - w.rect.top - in.top - in.bottom));
        q->setGeometry(client);
        if (!(w.style & WS_THICKFRAME)) q->setFixedSize(client.size());
    }
    if (ww) ww->programMove = false;
}

void QtBackend::applyText(Window& w) {
    auto* q = static_cast<QWidget*>(w.widget);
    if (q && !isChild(w)) q->setWindowTitle(QString::fromUtf8(w.text.c_str()));
}

void QtBackend::applyEnabled(Window& w) {
    auto* q = static_cast<QWidget*>(w.widget);
    if (!q) return;
    if (isChild(w)) {
        q->setEnabled(w.enabled);
        return;
    }
    // Qt would disable the windows this one owns along with it (a modal dialog disables its
    // owner), so only the controls inside are disabled; the window itself ignores input.
    // Enabled again, each control keeps its own state: one the program disabled stays so.
    // The control that had the window's focus has it again, once the window is active again.
    static std::map<QWidget*, QPointer<QWidget>> focusWhileDisabled;
    if (!w.enabled) {
        if (QWidget* had = q->focusWidget(); had && had != q) focusWhileDisabled[q] = had;
    }
    for (QObject* o : q->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow()) {
            const Window* control = findWindow(windowOfWidget(c));
            c->setEnabled(w.enabled && (!control || control == &w || control->enabled));
        }
    if (w.enabled) {
        const auto kept = focusWhileDisabled.find(q);
        if (kept == focusWhileDisabled.end()) return;
        QPointer<QWidget> had = kept->second;
        focusWhileDisabled.erase(kept);
        if (had && had->window() == q && had->isEnabled() && had->isVisible() &&
            (!q->focusWidget() || q->focusWidget() == q))
            had->setFocus(Qt::OtherFocusReason);
    }
}

void LabelFont::fontGiven(HFONT font) {
    given_ = font;
    taken_ = false;
    control_.update();
}

void LabelFont::takeFont() {
    if (taken_) return;
    taken_ = true;
    const QFont* given = fontOf(given_);
    control_.setFont(given ? *given : look::systemFont());
}

void QtBackend::applyFont(Window& w) {
    auto* q = static_cast<QWidget*>(w.widget);
    if (!q) return;
    if (auto* onDemand = dynamic_cast<FontOnDemand*>(q)) {
        onDemand->fontGiven(w.font);
        return;
    }
    if (const QFont* f = fontOf(w.font)) q->setFont(*f);
}

void QtBackend::invalidate(Window& w, const RECT* rect) {
    auto* q = static_cast<QWidget*>(w.widget);
    if (!q) return;
    if (auto* ww = dynamic_cast<WindowWidget*>(q))
        ww->markDirty(rect ? toQRect(*rect) : QRect());
    else
        q->update();
}

void QtBackend::updateNow(Window& w) {
    if (auto* q = static_cast<QWidget*>(w.widget)) q->repaint();
}

POINT QtBackend::clientOrigin(const Window& w) {
    auto* q = static_cast<QWidget*>(w.widget);
    if (!q) return POINT{w.rect.left, w.rect.top};
    const QPoint p = q->mapToGlobal(QPoint(0, 0));
    return POINT{p.x(), p.y()};
}

void QtBackend::setFocus(Window& w) {
    auto* q = static_cast<QWidget*>(w.widget);
    if (!q) return;
    q->setFocus(Qt::OtherFocusReason);
    // Focus is the program's at once, as it was, whether or not a window manager has activated
    // the window yet (offscreen, none ever does).
    if (q->isVisible() && !q->window()->isActiveWindow()) {
        // Without a window manager nobody gives the X server's keyboard focus to the window:
        // asked for here, or the keys would go to the root window.
        q->window()->activateWindow();
        QApplication::setActiveWindow(q->window());
    }
}

HWND QtBackend::focusWindow() {
    return windowOfWidget(QApplication::focusWidget());
}

HWND QtBackend::activeWindow() {
    return windowOfWidget(QApplication::activeWindow());
}

namespace {

// A window manager maps a window a moment after the program has shown it, and the X server lets
// no one grab the pointer for a window not yet on the screen: a capture asked for meanwhile (the
// info box's, as it opens) is taken when the window first appears, if it is still wanted then.
class GrabOnceExposed : public QObject {
  public:
    GrabOnceExposed(QWindow* window, QWidget* grabber, HWND captured)
        : QObject(window), grabber_(grabber), captured_(captured) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (e->type() == QEvent::Expose && window && window->isExposed()) {
            if (grabber_ && grabber_->isVisible() && GetCapture() == captured_)
                grabber_->grabMouse();
            deleteLater();
        }
        return false;
    }

  private:
    QPointer<QWidget> grabber_;
    HWND captured_;
};

} // namespace

void QtBackend::setCapture(Window* w) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // The offscreen platform has no pointer to grab; the capture itself is kept in the core.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    if (w)
        if (auto* q = static_cast<QWidget*>(w->widget); q && q->isVisible()) {
            const HWND captured = w->handle;
            // A scrolled control (a list box) takes its mouse on its inner area: grabbed on the
            // frame, the release would never reach the control, which keeps the grab forever.
            if (auto* area = qobject_cast<QAbstractScrollArea*>(q)) q = area->viewport();
            QWindow* shown = q->window()->windowHandle();
            if (shown && !shown->isExposed()) {
                shown->installEventFilter(new GrabOnceExposed(shown, q, captured));
                return;
            }
            q->grabMouse();
        }
}

} // namespace win::detail
