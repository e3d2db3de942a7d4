// The period look shared by the dialog controls: the grey faces, bevels and arrows of the 3.x
// controls and BWCC's, drawn by hand so that every platform style shows the same thing.
#pragma once

#include "core/window_table.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

namespace win::detail::look {

inline const QColor face{192, 192, 192};
inline const QColor shadow{128, 128, 128};
inline const QColor highlight{255, 255, 255};
inline const QColor frame{0, 0, 0};

// The system font's stand-in for controls that get no WM_SETFONT.
QFont systemFont();
// A bevel of `depth` pixels inside r: light top-left and dark bottom-right, or the reverse.
void bevel(QPainter& p, const QRect& r, bool sunken, int depth = 1);
// A filled black arrow head centred in r.
enum class Arrow { Up, Down, Left, Right };
void arrow(QPainter& p, const QRect& r, Arrow direction, bool enabled = true);
// A 3.x push face: black outline with cut corners, two-pixel bevel, pressed pushes in.
void pushFace(QPainter& p, const QRect& r, bool pressed, bool isDefault);
// The dotted focus rectangle.
void focusRect(QPainter& p, const QRect& r);
// Text as a control shows it: '&' marks the underlined letter; disabled text is chiselled.
void controlText(QPainter& p, const QRect& r, int flags, const QString& text, bool enabled,
                 bool chiselled);
QString textOf(const Window& w);

} // namespace win::detail::look
