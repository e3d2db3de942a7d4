#include "core/backend.h"
#include "core/handles.h"
#include "qt/gdi_objects.h"
#include "qt/widgets.h"

#include <QFontMetrics>

#include <cstring>

namespace win::detail {
namespace {

HBRUSH stockBrushes[6] = {};

BrushObject* stockBrush(int index) {
    static const QColor colours[6] = {QColor(255, 255, 255), QColor(192, 192, 192), QColor(128, 128, 128),
                                      QColor(64, 64, 64),    QColor(0, 0, 0),       QColor()};
    if (!stockBrushes[index]) {
        auto* b = new BrushObject{index == NULL_BRUSH ? QBrush(Qt::NoBrush) : QBrush(colours[index]), true};
        stockBrushes[index] = allocHandle(HandleKind::Brush, b);
    }
    return handleAs<BrushObject>(stockBrushes[index], HandleKind::Brush);
}

} // namespace

const QFont* fontOf(HFONT font) {
    auto* f = handleAs<FontObject>(font, HandleKind::Font);
    return f ? &f->font : nullptr;
}

const QBrush* brushOf(HBRUSH brush) {
    auto* b = handleAs<BrushObject>(brush, HandleKind::Brush);
    return b ? &b->brush : nullptr;
}

QFont qtFont(const LOGFONT& lf) {
    QFont f(QString::fromUtf8(lf.lfFaceName[0] ? lf.lfFaceName : "Arial"));
    f.setStyleHint((lf.lfPitchAndFamily & 3) == FIXED_PITCH ? QFont::TypeWriter : QFont::SansSerif,
                   QFont::PreferMatch);
    // A positive height is the cell height (with internal leading), a negative one the em height.
    if (lf.lfHeight < 0) {
        f.setPixelSize(-lf.lfHeight);
    } else if (lf.lfHeight > 0) {
        int px = lf.lfHeight;
        f.setPixelSize(px);
        while (px > 1 && QFontMetrics(f).height() > lf.lfHeight) f.setPixelSize(--px);
    }
    f.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfWidth > 0) {
        const int average = QFontMetrics(f).averageCharWidth();
        if (average > 0) f.setStretch(std::clamp(100 * lf.lfWidth / average, 50, 200));
    }
    return f;
}

} // namespace win::detail

namespace win {
using namespace detail;

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return 0;
    backend::ensureApplication();
    auto* f = new FontObject{qtFont(*font), *font};
    const HFONT h = allocHandle(HandleKind::Font, f);
    if (!h) delete f;
    return h;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (auto* f = handleAs<FontObject>(object, HandleKind::Font)) {
        delete f;
        freeHandle(object);
        return TRUE;
    }
    if (auto* b = handleAs<BrushObject>(object, HandleKind::Brush)) {
        if (b->stock) return TRUE;
        delete b;
        freeHandle(object);
        return TRUE;
    }
    return FALSE;
}

HGDIOBJ GetStockObject(int object) {
    if (object < 0 || object > NULL_BRUSH) return 0;
    stockBrush(object);
    return stockBrushes[object];
}

namespace {

HDC openContext(HWND hwnd) {
    auto* ww = dynamic_cast<WindowWidget*>(widgetOf(hwnd));
    if (!ww) return 0;
    auto* dc = new DeviceContext;
    dc->hwnd = hwnd;
    dc->painter = std::make_unique<QPainter>(&ww->surface());
    const HDC h = allocHandle(HandleKind::DC, dc);
    if (!h) delete dc;
    return h;
}

void closeContext(HDC hdc) {
    auto* dc = handleAs<DeviceContext>(hdc, HandleKind::DC);
    if (!dc) return;
    const HWND hwnd = dc->hwnd;
    dc->painter->end();
    delete dc;
    freeHandle(hdc);
    if (QWidget* q = widgetOf(hwnd)) q->update();
}

} // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    auto* ww = dynamic_cast<WindowWidget*>(widgetOf(hwnd));
    if (!ww || !paint) return 0;
    QRect area;
    if (!ww->takeDirty(&area)) area = QRect();
    paint->rcPaint = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    paint->fErase = TRUE;
    paint->hdc = openContext(hwnd);
    Window* w = findWindow(hwnd);
    if (paint->hdc && w && w->classBackground) {
        if (const QBrush* b = brushOf(w->classBackground); b && b->style() != Qt::NoBrush)
            handleAs<DeviceContext>(paint->hdc, HandleKind::DC)->painter->fillRect(area, *b);
    }
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint) closeContext(paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) { return openContext(hwnd); }

int ReleaseDC(HWND, HDC dc) {
    closeContext(dc);
    return 1;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    auto* dc = handleAs<DeviceContext>(hdc, HandleKind::DC);
    const QBrush* b = brushOf(brush);
    if (!dc || !rect || !b) return 0;
    dc->painter->fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), *b);
    return 1;
}

} // namespace win

namespace win::detail::backend {

void defaultPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
}

} // namespace win::detail::backend
