// BWCC's "BorShade": a sunken or raised frame, or a dividing line, on the dialog's grey. Without
// a shade style it takes its shape from its size: a line where it is thin, a sunken frame else.
#include "qt/control_look.h"
#include "qt/widgets.h"
#include "win/bwcc.h"

#include <QPainter>
#include <QWidget>

namespace win::detail {
namespace {

// Picks the shape at each paint, so a shade without a style follows its current size.
DWORD shapeOf(const Window& w, const QSize& size) {
    const DWORD s = w.style & 0x0F;
    // An explicit style wins over the size. The range test relies on the BSS_ values running
    // without a gap from BSS_GROUP to BSS_RGROUP.
    if (s >= BSS_GROUP && s <= BSS_RGROUP) return s;
    // 100 by 2 gives a horizontal line, 2 by 100 a vertical one and 100 by 50 a frame. A 3 by 3
    // square is not wider than high, so it falls through to the vertical line.
    if (size.height() <= 4 && size.width() > size.height()) return BSS_HDIP;
    if (size.width() <= 4) return BSS_VDIP;
    return BSS_GROUP;
}

class ShadeWidget : public QWidget {
  public:
    ShadeWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        Window* w = findWindow(hwnd_);
        if (!w) return;
        QPainter p(this);
        const QRect r = rect();
        const DWORD shape = shapeOf(*w, r.size());
        // Raised and sunken shapes differ just in which colour comes first: light above or left of
        // dark looks raised, the reverse sunken.
        const bool raised = shape == BSS_HBUMP || shape == BSS_VBUMP || shape == BSS_RGROUP;
        const QColor& first = raised ? look::highlight : look::shadow;
        const QColor& second = raised ? look::shadow : look::highlight;
        switch (shape) {
        case BSS_HDIP:
        case BSS_HBUMP: {
            // Centres the pair of one-pixel lines: a height of 4 uses rows 1 and 2. At a height of
            // 1 the maximum keeps the first line on row 0 instead of -1.
            const int y = std::max(0, r.height() / 2 - 1);
            p.setPen(first);
            p.drawLine(0, y, r.width() - 1, y);
            p.setPen(second);
            p.drawLine(0, y + 1, r.width() - 1, y + 1);
            break;
        }
        case BSS_VDIP:
        case BSS_VBUMP: {
            const int x = std::max(0, r.width() / 2 - 1);
            p.setPen(first);
            p.drawLine(x, 0, x, r.height() - 1);
            p.setPen(second);
            p.drawLine(x + 1, 0, x + 1, r.height() - 1);
            break;
        }
        // BSS_GROUP and BSS_RGROUP end here, drawn as a frame along the whole edge.
        default:
            look::bevel(p, r, !raised, 1);
            break;
        }
    }

  private:
    HWND hwnd_;
};

LRESULT CALLBACK_shade(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

QWidget* makeShade(Window& w, QWidget* parent) {
    return new ShadeWidget(w.handle, parent);
}

} // namespace

void registerShade() {
    registerControl("BorShade", CALLBACK_shade, makeShade);
}

} // namespace win::detail
