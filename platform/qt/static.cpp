// The STATIC control and BWCC's "BorStatic": text labels, and the plain rectangles and frames.
// Mouse input passes through them to the dialog, as it did.
#include "core/dialog_manager.h"
#include "qt/control_look.h"
#include "qt/widgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace win::detail {
namespace {

// The system's message icons, drawn rather than loaded: the stop hand (32513) as a red disc with
// a white cross, the question (32514), the exclamation (32515) and the information (32516) as a
// sign on a disc.
void paintSystemIcon(QPainter& p, const QRect& r, const std::string& name) {
    const int id = name.size() > 1 && name[0] == '#' ? std::atoi(name.c_str() + 1) : 0;
    QColor disc;
    QString sign;
    QColor ink = Qt::white;
    switch (id) {
    case 32513:
        disc = QColor(192, 0, 0);
        break;
    case 32514:
        disc = Qt::white;
        sign = QStringLiteral("?");
        ink = QColor(0, 0, 128);
        break;
    case 32515:
        disc = QColor(255, 255, 0);
        sign = QStringLiteral("!");
        ink = Qt::black;
        break;
    case 32516:
        disc = QColor(0, 0, 192);
        sign = QStringLiteral("i");
        break;
    default:
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(disc);
    p.drawEllipse(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5));
    if (sign.isEmpty()) { // the hand's cross
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::FlatCap));
        const QRectF in = QRectF(r).adjusted(10, 10, -10, -10);
        p.drawLine(in.topLeft(), in.bottomRight());
        p.drawLine(in.bottomLeft(), in.topRight());
    } else {
        // In the face the box's text has open already, its outline drawn thick for a bold sign: a
        // bold or serif face would be one more font file to find, open and prepare while the box
        // comes up.
        QFont f(QString::fromUtf8(sharedDialogFace));
        f.setPixelSize(r.height() * 5 / 8);
        QPainterPath path;
        path.addText(0, 0, f, sign);
        const QRectF bounds = path.boundingRect();
        path.translate(QRectF(r).center() - bounds.center());
        p.setPen(QPen(ink, r.height() / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(ink);
        p.drawPath(path);
    }
    p.restore();
}

class StaticWidget : public QWidget, public LabelFont {
  public:
    StaticWidget(HWND hwnd, QWidget* parent, bool bwcc)
        : QWidget(parent), LabelFont(static_cast<QWidget&>(*this)), hwnd_(hwnd), bwcc_(bwcc) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        Window* w = findWindow(hwnd_);
        if (!w) return;
        QPainter p(this);
        const DWORD kind = w->style & 0x1F;
        const QRect r = rect();
        switch (kind) {
        case SS_BLACKRECT:
            p.fillRect(r, look::frame);
            return;
        case SS_GRAYRECT:
            p.fillRect(r, look::shadow);
            return;
        case SS_WHITERECT:
            p.fillRect(r, look::highlight);
            return;
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
            p.setPen(kind == SS_BLACKFRAME  ? look::frame
                     : kind == SS_GRAYFRAME ? look::shadow
                                            : look::highlight);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            return;
        case SS_ICON:
            paintSystemIcon(p, QRect(0, 0, 32, 32), w->text);
            return;
        default:
            break;
        }
        int flags = Qt::AlignTop;
        if (kind == SS_CENTER)
            flags |= Qt::AlignHCenter | Qt::TextWordWrap;
        else if (kind == SS_RIGHT)
            flags |= Qt::AlignRight | Qt::TextWordWrap;
        else if (kind == SS_LEFT)
            flags |= Qt::AlignLeft | Qt::TextWordWrap;
        else
            flags |= Qt::AlignLeft; // SS_SIMPLE, SS_LEFTNOWORDWRAP: one line, cut at the edge
        flags |= (w->style & SS_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
        takeFont();
        p.setFont(font());
        const QString text = look::textOf(*w);
        // A BWCC label set on a frame's line, as a group's title is, hides the line behind its
        // text only: on the dialog's grey, the face behind the letters.
        if (bwcc_ && !text.isEmpty())
            p.fillRect(p.boundingRect(r, flags, text).adjusted(-2, 0, 2, 0).intersected(r),
                       look::face);
        look::controlText(p, r, flags, text, isEnabled(), bwcc_);
    }

  private:
    HWND hwnd_;
    bool bwcc_;
};

// Default handling runs first, so the repaint requested after WM_SETTEXT shows the new text. The
// window is looked up again afterwards, and nothing is repainted if it or its widget is missing.
LRESULT CALLBACK_static(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_SETTEXT)
        if (Window* w = findWindow(hwnd); w && w->widget)
            static_cast<QWidget*>(w->widget)->update();
    return r;
}

QWidget* makeStatic(Window& w, QWidget* parent) {
    auto* s = new StaticWidget(w.handle, parent, false);
    return s;
}

QWidget* makeBorStatic(Window& w, QWidget* parent) {
    auto* s = new StaticWidget(w.handle, parent, true);
    return s;
}

} // namespace

// Both classes share one window procedure and differ in the widget they make.
void registerStatics() {
    registerControl("STATIC", CALLBACK_static, makeStatic);
    registerControl("BorStatic", CALLBACK_static, makeBorStatic);
}

} // namespace win::detail
