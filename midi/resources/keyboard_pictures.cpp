// Drawn in code from the layout, so the picture cannot drift away from where clicks land.
#include "resources/keyboard_pictures.h"

#include "keyboard_layout.h"

#include <win/kernel.h>

#include <cmath>
#include <initializer_list>

namespace kxmidi::keyboard {

namespace {

constexpr std::uint32_t caseLight = 0xFF4A433D;
constexpr std::uint32_t caseDark = 0xFF141210;
constexpr std::uint32_t well = 0xFF0C0B0A;
constexpr std::uint32_t keyGap = 0xFF5A5650;
constexpr std::uint32_t keyFront = 0xFFD2CCBE;
constexpr std::uint32_t blackKeyLight = 0xFF444444;
constexpr std::uint32_t felt = 0xFF7A1E1E;
constexpr std::uint32_t sliderWell = 0xFF1C1916;
constexpr std::uint32_t groove = 0xFF000000;
constexpr std::uint32_t tick = 0xFF6A625A;
constexpr std::uint32_t lettering = 0xFFD8D0C0;
constexpr std::uint32_t plate = 0xFF38322D;
constexpr std::uint32_t button = 0xFF8C8680;
constexpr std::uint32_t buttonLight = 0xFFC0BAB2;
constexpr std::uint32_t buttonDark = 0xFF4C4844;
constexpr std::uint32_t arrow = 0xFFE8A832;
constexpr std::uint32_t frame = 0xFF000000;
constexpr std::uint32_t resetRed = 0xFFC0301E;
constexpr std::uint32_t resetLight = 0xFFF07050;
constexpr std::uint32_t padRubber = 0xFF3C3C40;
constexpr std::uint32_t padRing = 0xFF8A8A90;
constexpr std::uint32_t padShine = 0xFF5C5C62;
constexpr std::uint32_t transparent = 0x00000000;

class Canvas {
  public:
    Canvas(int width, int height, std::uint32_t background) {
        picture_.width = width;
        picture_.height = height;
        picture_.argb.assign(static_cast<std::size_t>(width * height), background);
    }
    void set(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < picture_.width && y < picture_.height)
            picture_.argb[static_cast<std::size_t>(y * picture_.width + x)] = c;
    }
    // Right and bottom exclusive, as the hit rectangles.
    void fill(const Rect& r, std::uint32_t c) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                set(x, y, c);
    }
    // A raised (or sunken) edge just inside r.
    void bevel(const Rect& r, std::uint32_t light, std::uint32_t dark) {
        fill({r.left, r.top, r.right, r.top + 1}, light);
        fill({r.left, r.top, r.left + 1, r.bottom}, light);
        fill({r.left, r.bottom - 1, r.right, r.bottom}, dark);
        fill({r.right - 1, r.top, r.right, r.bottom}, dark);
    }
    void disc(double cx, double cy, double radius, std::uint32_t c) {
        for (int y = static_cast<int>(cy - radius) - 1; y <= cy + radius + 1; ++y)
            for (int x = static_cast<int>(cx - radius) - 1; x <= cx + radius + 1; ++x)
                if (std::hypot(x - cx, y - cy) <= radius) set(x, y, c);
    }
    // A filled triangle, by the signs of the three edge functions at each pixel centre.
    void triangle(double ax, double ay, double bx, double by, double cx, double cy,
                  std::uint32_t c) {
        const auto edge = [](double x0, double y0, double x1, double y1, double x, double y) {
            return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
        };
        for (int y = 0; y < picture_.height; ++y)
            for (int x = 0; x < picture_.width; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double e0 = edge(ax, ay, bx, by, px, py);
                const double e1 = edge(bx, by, cx, cy, px, py);
                const double e2 = edge(cx, cy, ax, ay, px, py);
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                    set(x, y, c);
            }
    }
    // A 5 x 7 letter from rows of bits, the high bit on the left.
    void letter(int x, int y, std::initializer_list<int> rows, std::uint32_t c) {
        int row = 0;
        for (int bits : rows) {
            for (int col = 0; col < 5; ++col)
                if (bits & (0x10 >> col)) set(x + col, y + row, c);
            ++row;
        }
    }
    Picture take() { return std::move(picture_); }

  private:
    Picture picture_;
};

void drawTrackPiece(Canvas& c, int x, int y) {
    c.fill({x, y, x + knobWidth, y + knobHeight}, sliderWell);
    c.fill({x + 4, y, x + 6, y + knobHeight}, groove);
}

void drawKnob(Canvas& c, int x, int y) {
    c.fill({x, y, x + knobWidth, y + knobHeight}, 0xFFB8B4AE);
    c.fill({x, y, x + knobWidth, y + 1}, 0xFFF0EEEA);
    c.fill({x, y + knobHeight - 1, x + knobWidth, y + knobHeight}, 0xFF5A5652);
    c.fill({x + 1, y + 2, x + knobWidth - 1, y + 3}, 0xFF202020);
}

// A field with its spin buttons: teal where the text goes, up and down buttons to its right.
void drawField(Canvas& c, const Rect& up, const Rect& down, const Rect& text) {
    const Rect outer{up.left, up.top, up.right, down.bottom};
    c.fill(outer, frame);
    c.fill({text.left, text.top, text.right, text.bottom}, fieldColour);
    const int bx0 = text.right + 1, bx1 = up.right - 1;
    const Rect upButton{bx0, up.top + 1, bx1, up.bottom};
    const Rect downButton{bx0, down.top, bx1, down.bottom - 1};
    for (const Rect& b : {upButton, downButton}) {
        c.fill(b, button);
        c.bevel(b, buttonLight, buttonDark);
    }
    const double mid = (bx0 + bx1) / 2.0;
    c.triangle(mid, upButton.top + 1.5, bx0 + 2.0, upButton.bottom - 1.5, bx1 - 2.0,
               upButton.bottom - 1.5, buttonDark);
    c.triangle(mid, downButton.bottom - 1.5, bx0 + 2.0, downButton.top + 1.5, bx1 - 2.0,
               downButton.top + 1.5, buttonDark);
}

void drawArrowButton(Canvas& c, const Rect& r, bool right) {
    c.fill(r, buttonDark);
    c.bevel(r, caseLight, caseDark);
    const double y0 = r.top + 3.0, y1 = r.bottom - 3.0, ym = (r.top + r.bottom) / 2.0;
    if (right)
        c.triangle(r.left + 2.0, y0, r.left + 2.0, y1, r.right - 2.0, ym, arrow);
    else
        c.triangle(r.right - 2.0, y0, r.right - 2.0, y1, r.left + 2.0, ym, arrow);
}

void drawPad(Canvas& c, double cx, double cy, double radius) {
    c.disc(cx, cy, radius, padRing);
    c.disc(cx, cy, radius - 1.5, padRubber);
    c.disc(cx - radius / 4, cy - radius / 4, radius / 3, padShine);
}

} // namespace

Picture keyboardPicture() {
    Canvas c(windowWidth, windowHeight, caseColour);
    c.bevel({0, 0, windowWidth, windowHeight}, caseLight, caseDark);

    // the keys in their well, with the red felt strip behind them
    c.fill({whiteKeys.left - 1, 23, whiteKeys.right + 1, windowHeight - 1}, well);
    c.fill({whiteKeys.left, 25, whiteKeys.right, whiteKeys.top}, felt);
    for (int w = 0; w < whiteKeyCount; ++w) {
        const int x0 = whiteKeys.left + whiteKeyWidth * w;
        c.fill({x0, whiteKeys.top, x0 + whiteKeyWidth - 1, whiteKeys.bottom}, whiteKeyColour);
        c.fill({x0, whiteKeys.bottom - 3, x0 + whiteKeyWidth - 1, whiteKeys.bottom}, keyFront);
        c.fill({x0 + whiteKeyWidth - 1, whiteKeys.top, x0 + whiteKeyWidth, whiteKeys.bottom},
               keyGap);
    }
    for (int slot = 0; slot < blackSlotCount; ++slot) {
        if (blackKeyOffset(slot) < 0) continue;
        const int x0 = blackStrip.left + blackSlotWidth * slot;
        c.fill({x0, blackStrip.top, x0 + blackSlotWidth, blackStrip.bottom}, blackKeyColour);
        c.fill({x0 + 1, blackStrip.bottom - 4, x0 + blackSlotWidth - 1, blackStrip.bottom - 1},
               blackKeyLight);
    }

    // the label plate with A, H and C above the three sliders
    c.fill(labels, plate);
    c.bevel(labels, caseLight, caseDark);
    const int letterY = 8;
    const int centre[3] = {knobX0 + 5, knobX0 + knobStep + 5, knobX0 + 2 * knobStep + 5};
    c.letter(centre[0] - 2, letterY, {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, lettering);
    c.letter(centre[1] - 2, letterY, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, lettering);
    c.letter(centre[2] - 2, letterY, {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, lettering);

    // the sliders: a well each, the empty track where the knobs run
    for (int i = 0; i < 3; ++i) {
        c.fill(sliders[i], sliderWell);
        c.bevel(sliders[i], caseDark, caseLight);
        const int x = knobX0 + knobStep * i;
        for (int y = knobBase - 31; y <= knobBase; ++y)
            drawTrackPiece(c, x, y);
        for (int y = knobBase + 2; y >= knobBase - 29; y -= 4)
            c.set(sliders[i].left + 1, y, tick);
    }

    drawField(c, channelUp, channelDown, channelField);
    drawField(c, programUp, programDown, programField);
    drawField(c, controllerNext, controllerPrevious, controllerField);
    drawArrowButton(c, octaveDown, false);
    drawArrowButton(c, octaveUp, true);

    // one large pad: in the attached mode every pad plays the same note
    c.fill(pads, well);
    drawPad(c, (pads.left + pads.right) / 2.0, (pads.top + pads.bottom) / 2.0, 23.5);

    // the reset button above the controller bar, and the bar with its scale
    c.fill({resetBox.left - 1, resetBox.top - 1, resetBox.right + 1, resetBox.bottom + 1}, frame);
    c.fill(resetBox, resetRed);
    c.fill({resetBox.left, resetBox.top, resetBox.right, resetBox.top + 2}, resetLight);
    c.fill({bar.left - 1, bar.top - 1, bar.right + 1, bar.bottom + 1}, frame);
    for (int y = bar.top; y < bar.bottom; ++y) {
        const int shade = 40 + (bar.bottom - y) * 3;
        const auto g = static_cast<std::uint32_t>(shade);
        c.fill({bar.left, y, bar.right, y + 1}, 0xFF000000u | (g / 3) << 16 | g << 8 | g);
    }
    for (int y = bar.top + 2; y < bar.bottom; y += 4) {
        const int length = (y - bar.top) % 20 == 2 ? 5 : 3;
        c.fill({bar.left, y, bar.left + length, y + 1}, lettering);
        c.fill({bar.right - length, y, bar.right, y + 1}, lettering);
    }
    return c.take();
}

Picture knobPicture() {
    Canvas c(knobWidth, knobHeight, transparent);
    drawKnob(c, 0, 0);
    return c.take();
}

Picture trackPicture() {
    // The same piece the instrument's picture is laid from, so a knob leaves no trace.
    Canvas c(knobWidth, knobHeight, transparent);
    drawTrackPiece(c, 0, 0);
    return c.take();
}

Picture padsPicture() {
    Canvas c(padGridSize, padGridSize, well);
    const int cellOffset = pads.left - padGridX; // the grid starts one pixel left of the picture
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            drawPad(c, cellOffset + padSize * col + padSize / 2.0,
                    cellOffset + padSize * row + padSize / 2.0, 7.0);
    return c.take();
}

Picture cursorPicture() {
    // An arrow with a small note beside it.
    Canvas c(32, 32, transparent);
    c.triangle(1, 1, 1, 17, 12, 12, 0xFF000000);
    c.triangle(2.5, 3.5, 2.5, 14.5, 9.5, 11.2, 0xFFFFFFFF);
    c.fill({4, 13, 7, 22}, 0xFF000000);
    c.fill({5, 13, 6, 21}, 0xFFFFFFFF);
    c.disc(17, 24, 2.5, 0xFF000000);
    c.fill({19, 14, 20, 24}, 0xFF000000);
    c.fill({19, 14, 23, 16}, 0xFF000000);
    return c.take();
}

Picture iconPicture() {
    Canvas c(32, 32, transparent);
    c.fill({1, 6, 31, 27}, caseColour);
    c.bevel({1, 6, 31, 27}, caseLight, caseDark);
    c.fill({3, 8, 11, 11}, fieldColour);
    c.fill({13, 8, 29, 11}, fieldColour);
    for (int w = 0; w < 7; ++w) {
        const int x0 = 2 + 4 * w;
        c.fill({x0, 13, x0 + 3, 26}, whiteKeyColour);
    }
    for (int k : {0, 1, 3, 4, 5}) {
        const int x0 = 4 + 4 * k;
        c.fill({x0, 13, x0 + 3, 20}, blackKeyColour);
    }
    return c.take();
}

void registerKeyboardPictures(win::HINSTANCE instance) {
    const auto bitmap = [instance](win::UINT id, const Picture& p) {
        win::registerBitmap(instance, id, p.width, p.height, p.argb.data());
    };
    bitmap(500, keyboardPicture());
    bitmap(501, knobPicture());
    bitmap(502, trackPicture());
    bitmap(503, padsPicture());
    const Picture cursor = cursorPicture();
    win::registerCursor(instance, 100, cursor.width, cursor.height, cursor.argb.data(), 1, 1);
    const Picture icon = iconPicture();
    win::registerIcon(instance, 100, icon.width, icon.height, icon.argb.data());
}

} // namespace kxmidi::keyboard
