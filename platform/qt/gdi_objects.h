// GDI objects as Qt sees them.
#pragma once

#include "win/gdi.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <memory>

namespace win::detail {

struct FontObject {
    QFont font;
    LOGFONT logical;
};

struct BrushObject {
    QBrush brush;
    bool stock = false;
};

struct DeviceContext {
    HWND hwnd = 0;
    std::unique_ptr<QPainter> painter;
    HFONT font = 0;
};

const QFont* fontOf(HFONT font);
const QBrush* brushOf(HBRUSH brush);
// The face the programs ask for, mapped to what the system has ("Arial" to a metric twin).
QFont qtFont(const LOGFONT& logical);

} // namespace win::detail
