// GDI objects as Qt sees them.
#pragma once

#include "win/gdi.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <optional>

namespace win::detail {

// The Qt font is made when something first draws or measures with it: creating a font loads
// nothing, so a library may create its fonts before any window exists.
struct FontObject {
    LOGFONT logical;
    bool stock = false; // the system font: DeleteObject leaves it alone
    std::optional<QFont> made;
};

struct BrushObject {
    QBrush brush;
    bool stock = false;
};

// A device-dependent bitmap: opaque pixels, no alpha.
struct BitmapObject {
    QImage image;       // Format_RGB32
    bool stock = false; // the 1 x 1 bitmap every memory context starts with
};

// The state of one device context. A window context draws into the window's surface, a memory
// context into the bitmap selected into it. Drawing opens a painter for each call, so the
// surface or bitmap can be read (GetPixel, BitBlt) at any time.
struct DeviceContext {
    HWND hwnd = 0;       // window contexts
    bool memory = false; // from CreateCompatibleDC
    HBITMAP bitmap = 0;  // memory contexts: the selected bitmap
    HFONT font = 0;      // the system font until one is selected
    HBRUSH brush = 0;    // the white stock brush until one is selected
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
};

const QFont* fontOf(HFONT font);
const QBrush* brushOf(HBRUSH brush);
// The face the programs ask for, mapped to what the system has ("Arial" to a metric twin).
QFont qtFont(const LOGFONT& logical);

// The table of live contexts; a context owns nothing but its state.
HDC registerContext(DeviceContext* dc);
void unregisterContext(HDC dc); // deletes the state
DeviceContext* contextOf(HDC dc);
HDC contextHolding(HGDIOBJ object); // the context the object is selected into, 0 if none
// What a context draws into: the window's surface or the selected bitmap; nullptr when gone.
QImage* drawingTarget(DeviceContext& dc);
// Shows what a window context has drawn (the widget repaints from its surface).
void showDrawing(DeviceContext& dc);
// The system font: the default font of every context, a bold sans serif of 16 pixels.
HFONT systemFont();
// The font a context draws text with.
QFont contextFont(const DeviceContext& dc);
// A registered icon's picture (icons.cpp).
const QImage* iconImage(HICON icon);

} // namespace win::detail
