// The 3.x look of the dialog controls drawn with Qt: faces, bevels, arrows.
#include "qt/control_look.h"

#include "qt/gdi_objects.h"

#include <QPolygon>

namespace win::detail::look {

QFont systemFont() {
    if (const QFont* f = fontOf(detail::systemFont())) return *f;
    return QFont(QStringLiteral("Arial"));
}

void bevel(QPainter& p, const QRect& r, bool sunken, int depth) {
    const QColor& topLeft = sunken ? shadow : highlight;
    const QColor& bottomRight = sunken ? highlight : shadow;
    for (int i = 0; i < depth; ++i) {
        const QRect q = r.adjusted(i, i, -i, -i);
        p.setPen(topLeft);
        p.drawLine(q.topLeft(), q.topRight() - QPoint(1, 0));
        p.drawLine(q.topLeft(), q.bottomLeft() - QPoint(0, 1));
        p.setPen(bottomRight);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    }
}

void arrow(QPainter& p, const QRect& r, Arrow direction, bool enabled) {
    const int size = std::max(2, std::min(r.width(), r.height()) / 3);
    const QPoint c = r.center();
    QPolygon tri;
    switch (direction) {
    case Arrow::Up:
        tri << QPoint(c.x(), c.y() - size / 2) << QPoint(c.x() - size, c.y() + size / 2)
            << QPoint(c.x() + size, c.y() + size / 2);
        break;
    case Arrow::Down:
        tri << QPoint(c.x(), c.y() + size / 2 + 1) << QPoint(c.x() - size, c.y() - size / 2 + 1)
            << QPoint(c.x() + size, c.y() - size / 2 + 1);
        break;
    case Arrow::Left:
        tri << QPoint(c.x() - size / 2, c.y()) << QPoint(c.x() + size / 2, c.y() - size)
            << QPoint(c.x() + size / 2, c.y() + size);
        break;
    case Arrow::Right:
        tri << QPoint(c.x() + size / 2 + 1, c.y()) << QPoint(c.x() - size / 2 + 1, c.y() - size)
            << QPoint(c.x() - size / 2 + 1, c.y() + size);
        break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(enabled ? frame : shadow);
    p.setBrush(enabled ? frame : shadow);
    p.drawPolygon(tri);
    p.restore();
}

void pushFace(QPainter& p, const QRect& r, bool pressed, bool isDefault) {
    p.fillRect(r.adjusted(1, 1, -1, -1), face);
    p.setPen(frame);
    // Outline with its corner pixels left out, as the 3.x buttons had.
    p.drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
    p.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
    p.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
    p.drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
    QRect inner = r.adjusted(1, 1, -1, -1);
    if (isDefault) {
        p.drawRect(inner.adjusted(0, 0, -1, -1));
        inner = inner.adjusted(1, 1, -1, -1);
    }
    if (pressed) {
        p.setPen(shadow);
        p.drawLine(inner.topLeft(), inner.topRight());
        p.drawLine(inner.topLeft(), inner.bottomLeft());
    } else {
        bevel(p, inner, false, 2);
    }
}

void focusRect(QPainter& p, const QRect& r) {
    p.save();
    QPen pen(frame);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

void controlText(QPainter& p, const QRect& r, int flags, const QString& text, bool enabled,
                 bool chiselled) {
    if (enabled) {
        p.setPen(frame);
        p.drawText(r, flags, text);
    } else if (chiselled) {
        p.setPen(highlight);
        p.drawText(r.translated(1, 1), flags, text);
        p.setPen(shadow);
        p.drawText(r, flags, text);
    } else {
        p.setPen(shadow);
        p.drawText(r, flags, text);
    }
}

QString textOf(const Window& w) {
    return QString::fromUtf8(w.text.c_str());
}

} // namespace win::detail::look
