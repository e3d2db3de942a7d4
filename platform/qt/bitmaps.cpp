// Bitmaps, memory contexts, block transfers, pixels and icons.
#include "core/handles.h"
#include "core/resources.h"
#include "qt/gdi_objects.h"
#include "qt/qt_backend.h"

#include <QPainter>

namespace win::detail {
namespace {

QRgb toRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF toColorRef(QRgb c) {
    return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)),
               static_cast<BYTE>(qBlue(c)));
}

// Every memory context starts with this 1 x 1 bitmap selected, as in GDI; selecting it back
// before DeleteDC lets the program delete its own bitmap.
HBITMAP defaultBitmap() {
    static HBITMAP bitmap = 0;
    if (!bitmap) {
        auto* b = keepUntilExit(new BitmapObject{QImage(1, 1, QImage::Format_RGB32), true});
        b->image.fill(Qt::white);
        bitmap = allocHandle(HandleKind::Bitmap, b);
    }
    return bitmap;
}

} // namespace
} // namespace win::detail

namespace win::detail {

HBITMAP QtBackend::LoadBitmap(HINSTANCE instance, LPCSTR name) {
    if (!instance || !IS_INTRESOURCE(name)) return 0;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    const ImageResource* r = findImage(instance, ImageKind::Bitmap, id);
    if (!r) return 0;
    backend::ensureApplication();
    // A bitmap has no transparency: whatever the alpha of a registered pixel, it is drawn opaque.
    QImage image(r->width, r->height, QImage::Format_RGB32);
    for (int y = 0; y < r->height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < r->width; ++x)
            line[x] = 0xFF000000u | r->argb[static_cast<std::size_t>(y) * r->width + x];
    }
    auto* b = new BitmapObject{std::move(image), false};
    const HBITMAP h = allocHandle(HandleKind::Bitmap, b);
    if (!h) delete b;
    return h;
}

HDC QtBackend::CreateCompatibleDC(HDC) {
    backend::ensureApplication();
    auto* dc = new DeviceContext;
    dc->memory = true;
    dc->bitmap = defaultBitmap();
    return registerContext(dc);
}

BOOL QtBackend::DeleteDC(HDC hdc) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !dc->memory) return FALSE; // window contexts go back with ReleaseDC
    unregisterContext(hdc);
    return TRUE;
}

HGDIOBJ QtBackend::SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !object) return 0;
    if (handleAs<BitmapObject>(object, HandleKind::Bitmap)) {
        // Only a memory context holds a bitmap, and a bitmap sits in one context at a time.
        if (!dc->memory) return 0;
        if (dc->bitmap == object) return object;
        if (contextHolding(object)) return 0;
        const HGDIOBJ previous = dc->bitmap;
        dc->bitmap = object;
        return previous;
    }
    if (handleAs<FontObject>(object, HandleKind::Font)) {
        const HGDIOBJ previous = dc->font ? dc->font : systemFont();
        dc->font = object;
        return previous;
    }
    if (handleAs<BrushObject>(object, HandleKind::Brush)) {
        const HGDIOBJ previous = dc->brush ? dc->brush : GetStockObject(WHITE_BRUSH);
        dc->brush = object;
        return previous;
    }
    return 0;
}

BOOL QtBackend::BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                       DWORD rop) {
    if (rop != SRCCOPY) return FALSE;
    DeviceContext* to = contextOf(dest);
    DeviceContext* from = contextOf(source);
    QImage* target = to ? drawingTarget(*to) : nullptr;
    QImage* origin = from ? drawingTarget(*from) : nullptr;
    if (!target || !origin || width <= 0 || height <= 0) return FALSE;
    // Within one picture the source is taken before anything is written.
    const QImage block = origin->copy(sx, sy, width, height);
    {
        QPainter p(target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Parts of the source outside its picture copy nothing, so they leave the target alone.
        const QRect inside = QRect(sx, sy, width, height).intersected(origin->rect());
        if (!inside.isEmpty())
            p.drawImage(QPoint(x + inside.left() - sx, y + inside.top() - sy), block,
                        inside.translated(-sx, -sy));
    }
    showDrawing(*to);
    return TRUE;
}

COLORREF QtBackend::SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    DeviceContext* dc = contextOf(hdc);
    QImage* target = dc ? drawingTarget(*dc) : nullptr;
    if (!target || !target->valid(x, y)) return CLR_INVALID;
    const QRgb rgb = toRgb(colour);
    target->setPixel(x, y, rgb);
    showDrawing(*dc);
    return toColorRef(rgb);
}

COLORREF QtBackend::GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = contextOf(hdc);
    QImage* target = dc ? drawingTarget(*dc) : nullptr;
    if (!target || !target->valid(x, y)) return CLR_INVALID;
    return toColorRef(target->pixel(x, y));
}

BOOL QtBackend::DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DeviceContext* dc = contextOf(hdc);
    const QImage* picture = iconImage(icon);
    QImage* target = dc ? drawingTarget(*dc) : nullptr;
    if (!target || !picture) return FALSE;
    {
        QPainter p(target);
        // Transparent pixels of the icon leave what is there.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(x, y, *picture);
    }
    showDrawing(*dc);
    return TRUE;
}

} // namespace win::detail
