// BWCC's push button "BorBtn" (also written "BORBTN"). With bitmap resources 1000 + id of its
// instance it is a bitmap button: that picture normally, 3000 + id while pressed and 5000 + id
// while it has the focus, where those exist; without a focused picture the focus is a dotted
// frame over the picture. Without pictures, OK (1), Cancel (2), Yes (6) and No (7) show BWCC's
// standard glyphs beside their text, any other id its text alone.
#include "core/dialog_manager.h"
#include "core/resources.h"
#include "qt/button_messages.h"
#include "qt/control_hands.h"
#include "qt/control_look.h"
#include "qt/widgets.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace win::detail {
namespace {

// Creates, paints and answers for the BorBtn class. makeBorBtn attaches a BorBtnState and a Qt
// widget to the Window; at each paint the widget looks for the button's pictures and, finding no
// normal one, draws a push face with glyph and text instead. Clicks and the space bar end in
// userClickButton, shared with the other buttons, which here just notifies the parent. Apart from
// the pushed flag nothing is stored: id, style and text are read from the Window when painting.
constexpr UINT normalPicture = 1000, pressedPicture = 3000, focusedPicture = 5000;

struct BorBtnState : ControlState {
    bool pushed = false; // BM_SETSTATE
};

BorBtnState* stateOf(Window* w) {
    return w ? dynamic_cast<BorBtnState*>(w->control.get()) : nullptr;
}

// The registered pixels are Qt's ARGB32 words already: the picture reads them in place, for
// the one paint it is drawn in.
QImage picture(const Window& w, UINT base) {
    // For id 1, base 3000 asks for bitmap 3001 of the window's instance.
    const ImageResource* r =
        findImage(w.instance, ImageKind::Bitmap, static_cast<UINT>(base + w.id));
    if (!r || r->width <= 0 || r->height <= 0) return QImage();
    // This QImage constructor copies nothing, so the image must not outlive the registered pixels.
    // The stride is given in bytes, four to a pixel: 252 for a width of 63.
    return QImage(reinterpret_cast<const uchar*>(r->argb.data()), r->width, r->height, r->width * 4,
                  QImage::Format_ARGB32);
}

enum class Glyph { None, Tick, Cross, No };

Glyph glyphOf(int id) {
    switch (id) {
    case IDOK:
    case IDYES:
        return Glyph::Tick;
    case IDCANCEL:
        return Glyph::Cross;
    case IDNO:
        return Glyph::No;
    default:
        return Glyph::None;
    }
}

// Shapes are given as fractions of the square, so they scale with it. The save and restore keep
// antialiasing and the thick pen away from the text drawn afterwards.
void drawGlyph(QPainter& p, const QRect& r, Glyph g, bool enabled) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // A fifth of the glyph's width, but at least 2 pixels: 3.2 for a glyph of 16, and 2 for one of
    // 8.
    const qreal w = std::max<qreal>(2.0, r.width() / 5.0);
    const auto at = [&](qreal fx, qreal fy) {
        return QPointF(r.left() + fx * r.width(), r.top() + fy * r.height());
    };
    QColor colour = g == Glyph::Tick ? QColor(0, 128, 0) : QColor(192, 0, 0);
    if (!enabled) colour = look::shadow;
    QPen pen(colour, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (g) {
    case Glyph::Tick:
        p.drawPolyline(QPolygonF({at(0.08, 0.55), at(0.38, 0.85), at(0.92, 0.15)}));
        break;
    case Glyph::Cross:
        // The painter holds its own copy of the pen, so a changed pen has to be set again.
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(at(0.12, 0.12), at(0.88, 0.88));
        p.drawLine(at(0.12, 0.88), at(0.88, 0.12));
        break;
    case Glyph::No:
        pen.setWidthF(w * 0.7);
        p.setPen(pen);
        p.drawEllipse(QRectF(at(0.1, 0.1), at(0.9, 0.9)));
        p.drawLine(at(0.25, 0.25), at(0.75, 0.75));
        break;
    case Glyph::None:
        break;
    }
    p.restore();
}

class BorBtnWidget : public QAbstractButton, public LabelFont {
  public:
    // QAbstractButton is the first base and so already constructed when LabelFont receives the
    // reference to it.
    BorBtnWidget(HWND hwnd, QWidget* parent)
        : QAbstractButton(parent), LabelFont(static_cast<QWidget&>(*this)), hwnd_(hwnd) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        Window* w = findWindow(hwnd_);
        BorBtnState* s = stateOf(w);
        if (!s) return;
        QPainter p(this);
        const bool pressed = isDown() || s->pushed;
        if (const QImage normal = picture(*w, normalPicture); !normal.isNull()) {
            paintPicture(p, *w, normal, pressed);
            return;
        }
        const bool isDefault = (w->style & 0x0F) == BS_DEFPUSHBUTTON;
        // A greyed default button cannot be the one Enter presses: no default border on it.
        look::pushFace(p, rect(), pressed, isDefault && isEnabled());
        const int inset = isDefault ? 4 : 3;
        QRect area = rect().adjusted(inset, inset, -inset, -inset);
        if (pressed) area.translate(1, 1);
        takeFont();
        p.setFont(font());
        paintContent(p, area, look::textOf(*w), glyphOf(w->id));
    }

  private:
    void paintPicture(QPainter& p, const Window& w, const QImage& normal, bool pressed) {
        QImage shown = normal;
        QPoint shift;
        bool focusDrawn = false; // by a picture of its own
        if (pressed) {
            const QImage down = picture(w, pressedPicture);
            if (down.isNull())
                shift = QPoint(1, 1);
            else
                shown = down;
        } else if (hasFocus()) {
            if (const QImage focused = picture(w, focusedPicture); !focused.isNull()) {
                shown = focused;
                focusDrawn = true;
            }
        }
        // Pictures keep their size; a picture larger than the button is cut at its edges.
        const QPoint at((width() - shown.width()) / 2, (height() - shown.height()) / 2);
        p.fillRect(rect(), look::face);
        if (!isEnabled()) p.setOpacity(0.5);
        p.drawImage(at + shift, shown);
        // Tab must show where it went: the frame the focused pictures draw, inside the edges.
        if (hasFocus() && !focusDrawn) {
            const QRect inside = QRect(at + shift, shown.size()).intersected(rect());
            dottedFrame(p, inside.adjusted(4, 4, -4, -4));
        }
    }

    // Every other pixel, as DrawFocusRect's pattern is.
    static void dottedFrame(QPainter& p, const QRect& r) {
        if (r.width() < 2 || r.height() < 2) return;
        p.save();
        p.setOpacity(1.0);
        p.setPen(QColor(look::frame));
        for (int x = r.left(); x <= r.right(); x += 2) {
            p.drawPoint(x, r.top());
            p.drawPoint(x, r.bottom());
        }
        for (int y = r.top(); y <= r.bottom(); y += 2) {
            p.drawPoint(r.left(), y);
            p.drawPoint(r.right(), y);
        }
        p.restore();
    }

    void paintContent(QPainter& p, const QRect& area, const QString& text, Glyph glyph) {
        const bool enabled = isEnabled();
        const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        QFont f = font();
        QFontMetrics m(f);
        QString plain = text;
        plain.remove('&');
        // 2 less than the font's or the area's height, whichever is smaller, within 8..16: a font
        // 16 high in a taller area gives 14. 0 stands for no glyph.
        const int g =
            glyph == Glyph::None ? 0 : std::clamp(std::min(area.height(), m.height()) - 2, 8, 16);
        int textWidth = m.horizontalAdvance(plain);
        QRect textRect, glyphRect;
        // With a glyph of 14, a text of 30 and an area of 60, the row takes 48: the glyph starts 6
        // in and the text 24 in.
        if (g && g + 4 + textWidth <= area.width()) { // glyph left of the text
            const int total = g + 4 + textWidth;
            const int x = area.left() + (area.width() - total) / 2;
            glyphRect = QRect(x, area.center().y() - g / 2, g, g);
            textRect = QRect(x + g + 4, area.top(), textWidth + 1, area.height());
        } else {
            // Too narrow for both in a row: the glyph above, and the text smaller where it must be.
            while (textWidth > area.width() && f.pixelSize() > 8) {
                f.setPixelSize(f.pixelSize() - 1);
                m = QFontMetrics(f);
                textWidth = m.horizontalAdvance(plain);
            }
            // Uses the shrunken font's height. In an area 30 high with a font of 13, a glyph of 14
            // fits; at 18 high only 4 pixels remain, fewer than the 6 required, and the glyph is
            // dropped so that the text has the whole area.
            const int stacked = g ? std::min(g, area.height() - m.height() - 1) : 0;
            if (stacked >= 6) {
                const int top = area.top() + (area.height() - stacked - 1 - m.height()) / 2;
                glyphRect = QRect(area.center().x() - stacked / 2, top, stacked, stacked);
                textRect = QRect(area.left(), top + stacked + 1, area.width(), m.height());
            } else {
                textRect = area;
            }
        }
        if (!glyphRect.isNull()) drawGlyph(p, glyphRect, glyph, enabled);
        // The font the text was measured with; the painter still has the unshrunk one.
        p.setFont(f);
        look::controlText(p, textRect, flags, text, enabled, true);
        if (hasFocus()) {
            const QRect t = p.boundingRect(textRect, flags, text).adjusted(-2, 0, 2, 0);
            look::focusRect(p, t.intersected(area.adjusted(-1, -1, 1, 1)));
        }
    }

    HWND hwnd_;
};

// A BorBtn has no check: BM_SETCHECK is swallowed and BM_GETCHECK answers 0. The 0 passed on as
// check leaves BM_GETSTATE with the pushed and focus bits alone.
LRESULT CALLBACK_borBtn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    BorBtnState* s = stateOf(w);
    auto* q = w ? static_cast<QWidget*>(w->widget) : nullptr;
    if (!s || !q) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case BM_GETCHECK:
        return 0;
    case BM_SETCHECK:
        return 0;
    default:
        if (const auto r =
                commonButtonMessage(hwnd, q, s->pushed, 0, true, message, wParam, lParam))
            return *r;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

QWidget* makeBorBtn(Window& w, QWidget* parent) {
    // In place before the widget is made, because both painting and the window procedure need it.
    // No font is set here, unlike in makeButton; paintEvent sees to it.
    w.control = std::make_unique<BorBtnState>();
    auto* b = new BorBtnWidget(w.handle, parent);
    const HWND hwnd = w.handle;
    QObject::connect(b, &QAbstractButton::clicked, b, [hwnd] { userClickButton(hwnd); });
    holdCaptureWhilePressed(b, hwnd);
    return b;
}

} // namespace

void registerBorBtn() {
    registerControl("BorBtn", CALLBACK_borBtn, makeBorBtn);
}

} // namespace win::detail
