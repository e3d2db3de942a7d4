// The GDI on Qt: device contexts, pens, brushes, fonts and the drawing calls.
#include "core/handles.h"
#include "qt/font_warmup.h"
#include "qt/gdi_objects.h"
#include "qt/qt_backend.h"
#include "qt/widgets.h"

#include <QFontMetrics>

#include <cstring>
#include <set>

namespace win::detail {
namespace {

HBRUSH stockBrushes[6] = {};

BrushObject* stockBrush(int index) {
    static const QColor colours[6] = {QColor(255, 255, 255), QColor(192, 192, 192),
                                      QColor(128, 128, 128), QColor(64, 64, 64),
                                      QColor(0, 0, 0),       QColor()};
    if (!stockBrushes[index]) {
        auto* b = keepUntilExit(new BrushObject{
            index == NULL_BRUSH ? QBrush(Qt::NoBrush) : QBrush(colours[index]), true});
        stockBrushes[index] = allocHandle(HandleKind::Brush, b);
    }
    return handleAs<BrushObject>(stockBrushes[index], HandleKind::Brush);
}

} // namespace

const QFont* fontOf(HFONT font) {
    auto* f = handleAs<FontObject>(font, HandleKind::Font);
    if (!f) return nullptr;
    if (!f->made) {
        backend::ensureApplication();
        fontsRead();
        f->made = qtFont(f->logical);
    }
    return &*f->made;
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
        while (px > 1 && QFontMetrics(f).height() > lf.lfHeight)
            f.setPixelSize(--px);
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

namespace {

std::set<HDC>& liveContexts() {
    static std::set<HDC> all;
    return all;
}

} // namespace

HDC registerContext(DeviceContext* dc) {
    const HDC h = allocHandle(HandleKind::DC, dc);
    if (!h) {
        delete dc;
        return 0;
    }
    liveContexts().insert(h);
    return h;
}

void unregisterContext(HDC h) {
    DeviceContext* dc = contextOf(h);
    if (!dc) return;
    liveContexts().erase(h);
    freeHandle(h);
    delete dc;
}

DeviceContext* contextOf(HDC dc) {
    return handleAs<DeviceContext>(dc, HandleKind::DC);
}

HDC contextHolding(HGDIOBJ object) {
    for (HDC h : liveContexts()) {
        const DeviceContext* dc = contextOf(h);
        if (dc && (dc->bitmap == object || dc->font == object || dc->brush == object)) return h;
    }
    return 0;
}

QImage* drawingTarget(DeviceContext& dc) {
    if (dc.memory) {
        auto* b = handleAs<BitmapObject>(dc.bitmap, HandleKind::Bitmap);
        return b ? &b->image : nullptr;
    }
    auto* ww = dynamic_cast<WindowWidget*>(widgetOf(dc.hwnd));
    return ww ? &ww->surface() : nullptr;
}

void showDrawing(DeviceContext& dc) {
    if (dc.memory) return;
    if (QWidget* q = widgetOf(dc.hwnd)) q->update();
}

HFONT systemFont() {
    static HFONT font = 0;
    if (!font) {
        LOGFONT lf;
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        lf.lfPitchAndFamily = VARIABLE_PITCH;
        std::strcpy(lf.lfFaceName, "Arial");
        font = allocHandle(HandleKind::Font, keepUntilExit(new FontObject{lf, true, {}}));
    }
    return font;
}

// Like every font, made into a Qt font when it is first drawn or measured with.
HFONT QtBackend::sharedFont(const LOGFONT& font) {
    return allocHandle(HandleKind::Font, keepUntilExit(new FontObject{font, true, {}}));
}

QFont contextFont(const DeviceContext& dc) {
    const QFont* f = fontOf(dc.font);
    if (!f) f = fontOf(systemFont());
    QFont font = f ? *f : QFont();
    // Screen fonts of the time had no grey edges; crisp text also keeps its colours exact.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace win::detail

namespace win::detail {

HFONT QtBackend::CreateFontIndirect(const LOGFONT* font) {
    if (!font) return 0;
    auto* f = new FontObject{*font, false, {}};
    const HFONT h = allocHandle(HandleKind::Font, f);
    if (!h) delete f;
    return h;
}

BOOL QtBackend::DeleteObject(HGDIOBJ object) {
    // An object selected into a context stays until it is selected out, as GDI insists; stock
    // objects are never deleted.
    const bool selected = object && contextHolding(object);
    if (auto* f = handleAs<FontObject>(object, HandleKind::Font)) {
        if (f->stock) return TRUE;
        if (selected) return FALSE;
        delete f;
        freeHandle(object);
        return TRUE;
    }
    if (auto* b = handleAs<BrushObject>(object, HandleKind::Brush)) {
        if (b->stock) return TRUE;
        if (selected) return FALSE;
        delete b;
        freeHandle(object);
        return TRUE;
    }
    if (auto* bm = handleAs<BitmapObject>(object, HandleKind::Bitmap)) {
        if (bm->stock) return TRUE;
        if (selected) return FALSE;
        delete bm;
        freeHandle(object);
        return TRUE;
    }
    return FALSE;
}

HGDIOBJ QtBackend::GetStockObject(int object) {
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
    return registerContext(dc);
}

void closeContext(HDC hdc) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || dc->memory) return;
    showDrawing(*dc);
    unregisterContext(hdc);
}

} // namespace

HDC QtBackend::BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    auto* ww = dynamic_cast<WindowWidget*>(widgetOf(hwnd));
    if (!ww || !paint) return 0;
    QRect area;
    if (!ww->takeDirty(&area)) area = QRect();
    paint->rcPaint = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    paint->fErase = TRUE;
    paint->hdc = openContext(hwnd);
    Window* w = findWindow(hwnd);
    if (paint->hdc && w && w->classBackground) {
        if (const QBrush* b = brushOf(w->classBackground); b && b->style() != Qt::NoBrush) {
            if (area == ww->rect() && b->style() == Qt::SolidPattern) {
                ww->paintAll(b->color());
            } else {
                QPainter p(&ww->surface());
                p.fillRect(area, *b);
            }
        }
    }
    return paint->hdc;
}

BOOL QtBackend::EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint) closeContext(paint->hdc);
    return TRUE;
}

HDC QtBackend::GetDC(HWND hwnd) {
    return openContext(hwnd);
}

int QtBackend::ReleaseDC(HWND, HDC dc) {
    DeviceContext* c = contextOf(dc);
    if (!c || c->memory) return 0;
    closeContext(dc);
    return 1;
}

int QtBackend::FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = contextOf(hdc);
    const QBrush* b = brushOf(brush);
    QImage* target = dc ? drawingTarget(*dc) : nullptr;
    if (!target || !rect || !b) return 0;
    {
        QPainter p(target);
        p.fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
                   *b);
    }
    showDrawing(*dc);
    return 1;
}

void QtBackend::defaultPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
}

} // namespace win::detail
