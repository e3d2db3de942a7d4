// What the dialog manager asks of Qt: font measures for dialog units, and the dialog keys.
#include "core/dialog_manager.h"
#include "qt/control_hands.h"
#include "qt/control_look.h"
#include "qt/gdi_objects.h"
#include "qt/qt_backend.h"
#include "qt/widgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

namespace win::detail {
namespace {

// Tab, Enter and Escape in a dialog's control belong to the dialog, not to the widget.
class DialogKeys : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        UINT vk = 0;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            vk = VK_TAB;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            vk = VK_RETURN;
            break;
        case Qt::Key_Escape:
            vk = VK_ESCAPE;
            break;
        default:
            return event->type() == QEvent::KeyPress && hotKey(watched, key);
        }
        if (event->type() == QEvent::ShortcutOverride) { // keep the key from shortcuts
            event->accept();
            return false;
        }
        const auto* widget = qobject_cast<QWidget*>(watched);
        const bool shift = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        return dialogKeyFromControl(windowOfWidget(widget), vk, shift);
    }

  private:
    // The letter a control's "&" marks: its button is clicked, its label's control focused.
    static bool hotKey(QObject* watched, const QKeyEvent* key) {
        const int k = key->key();
        const bool letter =
            (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
        if (!letter || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
        const HWND control = windowOfWidget(qobject_cast<QWidget*>(watched));
        const MnemonicTarget target = mnemonicTarget(control, static_cast<char>(k),
                                                     (key->modifiers() & Qt::AltModifier) != 0);
        if (!target.control) return false;
        if (target.click) {
            if (controlKindOf(target.control) != ControlKind::BorBtn) SetFocus(target.control);
            userClickButton(target.control);
        } else {
            SetFocus(target.control);
        }
        return true;
    }
};

DialogKeys* dialogKeys() {
    static auto* filter = new DialogKeys; // lives with the application
    return filter;
}

} // namespace

POINT QtBackend::fontBaseUnits(HFONT font) {
    const QFont* f = fontOf(font);
    if (!f) {
        const LONG units = GetDialogBaseUnits();
        return POINT{LOWORD(units), HIWORD(units)};
    }
    // Windows' measure: the width of the 52 letters, halved per pair and rounded, and the
    // height of a line.
    const QFontMetrics m(*f);
    const int letters =
        m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return POINT{(letters / 26 + 1) / 2, m.height()};
}

int QtBackend::drawLettering(std::uint32_t* argb, int width, int height, int x, int y,
                             const char* utf8, Lettering look, int* lineHeight) {
    ensureApplication();
    const QFont* shared = fontOf(dialogFontOf(sharedDialogFace, sharedDialogPoints));
    if (!shared) return -1;
    // Unsmoothed and unhinted by the screen: the same font files give the same pixels anywhere.
    QFont font(*shared);
    if (look.pixelSize > 0) font.setPixelSize(look.pixelSize);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setUnderline(look.underline);
    const QFontMetrics m(font);
    const QString text = QString::fromUtf8(utf8);
    if (lineHeight) *lineHeight = m.height();
    if (argb && width > 0 && height > 0) {
        QImage image(reinterpret_cast<uchar*>(argb), width, height, width * 4,
                     QImage::Format_ARGB32);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(QColor::fromRgba(look.colour));
        p.drawText(x, y + m.ascent(), text);
    }
    return m.horizontalAdvance(text);
}

void QtBackend::adoptDialogControl(Window& control) {
    auto* q = static_cast<QWidget*>(control.widget);
    if (!q) return;
    // The selection colours of the time: white on navy.
    QPalette palette = q->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    q->setPalette(palette);
    q->installEventFilter(dialogKeys());
    for (QWidget* inner : q->findChildren<QWidget*>())
        inner->installEventFilter(dialogKeys());
}

void QtBackend::activate(Window& topLevel) {
    auto* q = static_cast<QWidget*>(topLevel.widget);
    if (q && q->isVisible() && !q->isActiveWindow()) {
        q->activateWindow(); // the X server's keyboard focus too, with no window manager to give it
        QApplication::setActiveWindow(q);
    }
}

void QtBackend::blockOtherWindows(Window& topLevel) {
    if (auto* q = static_cast<QWidget*>(topLevel.widget))
        q->setWindowModality(Qt::ApplicationModal);
}

} // namespace win::detail
