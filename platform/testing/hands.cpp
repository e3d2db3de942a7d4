// A user's hands: input arrives as the toolkit would deliver it, through the message queue.
#include "core/backend.h"
#include "core/dialog_manager.h"
#include "core/listbox.h"
#include "core/test_seam.h"
#include "core/window_table.h"
#include "qt/control_hands.h"
#include "qt/widgets.h"
#include "win/testing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace win::testing {
namespace {

LPARAM point(int x, int y) {
    return MAKELONG(static_cast<WORD>(static_cast<std::int16_t>(x)),
                    static_cast<WORD>(static_cast<std::int16_t>(y)));
}

UINT buttonMessage(int button, bool down) {
    if (button == 1) return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    if (button == 2) return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
}

// The window that gets mouse input at that point: the capturing window if there is one.
HWND mouseTarget(HWND hwnd, int* x, int* y) {
    const HWND capture = GetCapture();
    if (!capture || capture == hwnd) return hwnd;
    POINT p{*x, *y};
    ClientToScreen(hwnd, &p);
    ScreenToClient(capture, &p);
    *x = p.x;
    *y = p.y;
    return capture;
}

// The toolkit's key for a virtual key, as the windows translate it back; 0 for none.
int qtKeyOf(UINT virtualKey) {
    static const std::vector<int> keys = [] {
        std::vector<int> k;
        for (int q = Qt::Key_Space; q <= Qt::Key_ydiaeresis; ++q)
            k.push_back(q);
        for (int q = Qt::Key_Escape; q <= Qt::Key_F12; ++q)
            k.push_back(q);
        return k;
    }();
    for (int key : keys)
        if (detail::virtualKeyOf(key, QString()) == virtualKey) return key;
    return 0;
}

// What a user can reach: a control shown in its parents and enabled all the way up. Whether the
// top-level window itself is on the screen is the test's business.
bool reachable(HWND hwnd) {
    // The toolkit's own view counts too: a widget it has disabled takes no click.
    if (QWidget* q = detail::widgetOf(hwnd); q && !q->isEnabled()) return false;
    for (const detail::Window* w = detail::findWindow(hwnd); w; w = detail::findWindow(w->parent)) {
        if (!w->enabled) return false;
        if (!detail::isChild(*w)) return true;
        if (!w->visible) return false;
    }
    return false;
}

// A click in a control gives it the keyboard focus first, as typing into it needs.
void takeFocus(HWND control) {
    if (GetFocus() != control) SetFocus(control);
    pumpMessages();
}

} // namespace

void chooseItem(HWND listOrCombo, int index) {
    if (!reachable(listOrCombo)) return;
    takeFocus(listOrCombo);
    if (detail::controlKindOf(listOrCombo) == detail::ControlKind::ComboBox)
        detail::userSelectComboItem(listOrCombo, index);
    else
        detail::userSelectListItem(listOrCombo, index, false);
    pumpMessages();
}

void placeCursor(int screenX, int screenY) {
    orvial_platform_test_seam.cursorOverride = POINT{screenX, screenY};
}

void releaseCursor() {
    orvial_platform_test_seam.cursorOverride.reset();
}

void typeText(HWND control, const std::string& text) {
    if (!reachable(control)) return;
    takeFocus(control);
    switch (detail::controlKindOf(control)) {
    case detail::ControlKind::Edit:
        detail::userEditText(control, text);
        break;
    case detail::ControlKind::ComboBox:
        detail::userEditComboText(control, text);
        break;
    default: // a window of the program's own class gets the characters
        for (unsigned char c : text)
            PostMessage(control, WM_CHAR, c, 1);
        break;
    }
    pumpMessages();
}

void click(HWND control) {
    if (!reachable(control)) return;
    switch (detail::controlKindOf(control)) {
    case detail::ControlKind::Button:
    case detail::ControlKind::BorBtn:
        SetFocus(control);
        detail::userClickButton(control);
        break;
    case detail::ControlKind::ScrollBar:
        return; // its arrows: clickSpin
    default: {
        RECT r;
        GetClientRect(control, &r);
        PostMessage(control, WM_LBUTTONDOWN, 0x0001, point(r.right / 2, r.bottom / 2));
        PostMessage(control, WM_LBUTTONUP, 0, point(r.right / 2, r.bottom / 2));
        break;
    }
    }
    pumpMessages();
}

void clickSpin(HWND scrollBar, bool up) {
    if (!reachable(scrollBar)) return;
    detail::userClickSpin(scrollBar, up);
    pumpMessages();
}

void doubleClickItem(HWND list, int index) {
    if (!reachable(list)) return;
    takeFocus(list);
    detail::userSelectListItem(list, index, true);
    pumpMessages();
}

void keyDown(HWND hwnd, UINT virtualKey) {
    PostMessage(hwnd, WM_KEYDOWN, virtualKey, 1);
    pumpMessages();
}

void pressKey(UINT virtualKey) {
    detail::backend::ensureApplication();
    int key = 0;
    switch (virtualKey) {
    case VK_RETURN:
        key = Qt::Key_Return;
        break;
    case VK_ESCAPE:
        key = Qt::Key_Escape;
        break;
    case VK_TAB:
        key = Qt::Key_Tab;
        break;
    case VK_UP:
        key = Qt::Key_Up;
        break;
    case VK_DOWN:
        key = Qt::Key_Down;
        break;
    default:
        key = qtKeyOf(virtualKey);
        if (!key) return;
    }
    QWidget* target = QApplication::activePopupWidget();
    if (target && target->focusWidget()) target = target->focusWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) return;
    QPointer<QWidget> alive(target);
    QKeyEvent shortcut(QEvent::ShortcutOverride, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &shortcut);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    if (alive) QCoreApplication::sendEvent(alive, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    if (alive) QCoreApplication::sendEvent(alive, &release);
    pumpMessages();
}

void pressAltKey(UINT virtualKey) {
    detail::backend::ensureApplication();
    const int key = qtKeyOf(virtualKey);
    QWidget* target = QApplication::focusWidget();
    if (!key || !target) return;
    QPointer<QWidget> alive(target);
    const auto send = [&](QEvent::Type type, int k, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, k, modifiers);
        if (alive) QCoreApplication::sendEvent(alive, &event);
    };
    send(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    send(QEvent::ShortcutOverride, key, Qt::AltModifier);
    send(QEvent::KeyPress, key, Qt::AltModifier);
    send(QEvent::KeyRelease, key, Qt::AltModifier);
    send(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    pumpMessages();
}

void keyUp(HWND hwnd, UINT virtualKey) {
    PostMessage(hwnd, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
    pumpMessages();
}

void holdKey(HWND hwnd, UINT virtualKey, int repeats) {
    QWidget* widget = detail::widgetOf(hwnd);
    const int key = qtKeyOf(virtualKey);
    if (!widget || !key) return;
    auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(widget, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    pumpMessages();
}

void mouseDown(HWND hwnd, int x, int y, int button) {
    const HWND target = mouseTarget(hwnd, &x, &y);
    const WPARAM keys = button == 1 ? 0x0002 : button == 2 ? 0x0010 : 0x0001;
    PostMessage(target, buttonMessage(button, true), keys, point(x, y));
    pumpMessages();
}

void mouseMove(HWND hwnd, int x, int y) {
    const HWND target = mouseTarget(hwnd, &x, &y);
    PostMessage(target, WM_MOUSEMOVE, 0, point(x, y));
    pumpMessages();
}

void mouseUp(HWND hwnd, int x, int y, int button) {
    const HWND target = mouseTarget(hwnd, &x, &y);
    PostMessage(target, buttonMessage(button, false), 0, point(x, y));
    pumpMessages();
}

void pumpMessages() {
    detail::backend::ensureApplication();
    MSG msg;
    for (int round = 0; round < 10000; ++round) {
        detail::backend::processPendingEvents();
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) || msg.message == WM_QUIT) return;
        PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
        // Inside a modal dialog's step this stands in for the dialog's loop, keys included.
        if (const HWND modal = detail::innermostModalDialog();
            modal && IsDialogMessage(modal, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

bool saveScreenshot(HWND hwnd, const std::string& pngPath) {
    QWidget* q = detail::widgetOf(hwnd);
    if (!q) return false;
    detail::backend::processPendingEvents();
    QImage shot = q->grab().toImage();
    // A dropped-down list is a window of its own above the dialog; the user sees it there.
    QPainter p(&shot);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != q->window() && top->isVisible() && (top->windowFlags() & Qt::Popup) == Qt::Popup)
            p.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - q->mapToGlobal(QPoint(0, 0)),
                         top->grab());
    p.end();
    return shot.save(QString::fromStdString(pngPath), "PNG");
}

Shown shownPixels(HWND hwnd) {
    Shown out;
    QWidget* q = detail::widgetOf(hwnd);
    if (!q) return out;
    detail::backend::processPendingEvents();
    const QImage shot = q->grab().toImage().convertToFormat(QImage::Format_RGB32);
    out.width = shot.width();
    out.height = shot.height();
    out.pixels.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const QRgb c = shot.pixel(x, y);
            out.pixels.push_back(RGB(qRed(c), qGreen(c), qBlue(c)));
        }
    return out;
}

int shownIconWidth(HWND hwnd) {
    QWidget* q = detail::widgetOf(hwnd);
    if (!q || !q->isWindow()) return 0;
    const QList<QSize> sizes = q->windowIcon().availableSizes();
    return sizes.isEmpty() ? 0 : sizes.front().width();
}

} // namespace win::testing
