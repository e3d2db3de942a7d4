// Grey push buttons with black lettering, raised when normal and sunken when pressed, drawn from
// the label table in the dialogs' font, unsmoothed, so the pictures are the same wherever the font
// is; without fonts (no display) a pixel lettering of our own stands in.
#include "resources/button_pictures.h"

#include <win/kernel.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace orvialst {

namespace {

constexpr std::uint32_t face = 0xFFC0C0C0;
constexpr std::uint32_t light = 0xFFFFFFFF;
constexpr std::uint32_t shadow = 0xFF808080;
constexpr std::uint32_t frame = 0xFF000000;
constexpr std::uint32_t ink = 0xFF000000;
constexpr std::uint32_t arrowInk = 0xFF800000;
// The dialogs' face at 8 points on the screen (11 pixels): at the dialogs' 10 points "Kanäle
// senden" alone would be wider than its button.
constexpr win::Lettering labelLettering{11, ink};

// "&" marks the hot key, Alt and the letter, underlined in the picture. The letters are those of
// the pop-up menu where the same command has one there and no other button takes it.
const std::vector<ButtonLabel> labels = {
    {100, "&Kanal", 82, 30},
    {101, "Schlag&zeug", 82, 30},
    {102, "K&anäle", 82, 30},
    {103, "S&timmen", 82, 30},
    {104, "&Hall", 82, 30},
    {105, "&Chorus", 82, 30},
    {120, "Ände&rn", 65, 30},
    {121, "&MIDI Senden", 65, 30},
    {122, "MIDI Kanä&le senden", 65, 30},
    {123, "Ö&ffnen", 65, 30},
    {124, "&Neu", 65, 30},
    {125, "Midi Set-&Up", 65, 30},
    {126, "Key&board", 65, 30},
    {130, "Lö&schen", 65, 30},
    {131, "M&IDI Alles senden", 65, 30},
    {132, "MIDI &Drums senden", 65, 30},
    {133, "S&peichern", 65, 30},
    {134, "&Ende", 65, 30},
    {135, "Inf&o", 65, 30},
    {136, "&Größe ändern", 65, 30},
    {140, "Eint&rag", 65, 30},
    {141, "Li&ste", 65, 30},
    {143, "&Menü", 65, 30},
    {137, "&Größe ändern", 65, 30},
};

// 11 rows a glyph: two for the dots of capital umlauts, seven from cap height to the base line,
// two for descenders. '#' is ink.
struct Glyph {
    // One whole character, which is two bytes for umlauts and ß. glyphAt takes the first entry
    // that is a prefix of the text, so no entry may be the beginning of another.
    const char* character; // UTF-8
    // All eleven strings of a glyph must be equally long: the width is read from rows[0] alone and
    // then used to index every other row.
    const char* rows[11];
};

// The dots of the five-column umlauts. Capitals carry them in row 0 and small letters in row 2,
// with a blank row below in both cases.
#define DOTS5 ".#.#."
constexpr Glyph glyphs[] = {
    {" ", {"..", "..", "..", "..", "..", "..", "..", "..", "..", "..", ".."}},
    {"-", {"...", "...", "...", "...", "...", "###", "...", "...", "...", "...", "..."}},
    {"A",
     {".....", ".....", "..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#", ".....",
      "....."}},
    {"Ä",
     {DOTS5, ".....", "..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#", ".....",
      "....."}},
    {"C",
     {".....", ".....", ".###.", "#...#", "#....", "#....", "#....", "#...#", ".###.", ".....",
      "....."}},
    {"D",
     {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####.", ".....",
      "....."}},
    {"E",
     {".....", ".....", "#####", "#....", "#....", "####.", "#....", "#....", "#####", ".....",
      "....."}},
    {"G",
     {".....", ".....", ".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###.", ".....",
      "....."}},
    {"H",
     {".....", ".....", "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", ".....",
      "....."}},
    {"I", {"...", "...", "###", ".#.", ".#.", ".#.", ".#.", ".#.", "###", "...", "..."}},
    {"K",
     {".....", ".....", "#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#", ".....",
      "....."}},
    {"L", {"....", "....", "#...", "#...", "#...", "#...", "#...", "#...", "####", "....", "...."}},
    {"M",
     {".....", ".....", "#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#", ".....",
      "....."}},
    {"N",
     {".....", ".....", "#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#", ".....",
      "....."}},
    {"O",
     {".....", ".....", ".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", ".....",
      "....."}},
    {"Ö",
     {DOTS5, ".....", ".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", ".....",
      "....."}},
    {"S",
     {".....", ".....", ".####", "#....", "#....", ".###.", "....#", "....#", "####.", ".....",
      "....."}},
    {"U",
     {".....", ".....", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", ".....",
      "....."}},
    {"a",
     {".....", ".....", ".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....",
      "....."}},
    {"ä",
     {".....", ".....", DOTS5, ".....", ".###.", "....#", ".####", "#...#", ".####", ".....",
      "....."}},
    {"b",
     {".....", ".....", "#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####.", ".....",
      "....."}},
    {"c", {"....", "....", "....", "....", ".###", "#...", "#...", "#...", ".###", "....", "...."}},
    {"d",
     {".....", ".....", "....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####", ".....",
      "....."}},
    {"e",
     {".....", ".....", ".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", ".....",
      "....."}},
    {"f", {"....", "....", "..##", ".#..", "###.", ".#..", ".#..", ".#..", ".#..", "....", "...."}},
    {"g",
     {".....", ".....", ".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#",
      ".###."}},
    {"h",
     {".....", ".....", "#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#", ".....",
      "....."}},
    {"i", {".", ".", "#", ".", "#", "#", "#", "#", "#", ".", "."}},
    {"k", {"....", "....", "#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#", "....", "...."}},
    {"l", {"..", "..", "#.", "#.", "#.", "#.", "#.", "#.", ".#", "..", ".."}},
    {"m",
     {".....", ".....", ".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", ".....",
      "....."}},
    {"n",
     {".....", ".....", ".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#", ".....",
      "....."}},
    {"o",
     {".....", ".....", ".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", ".....",
      "....."}},
    {"ö",
     {".....", ".....", DOTS5, ".....", ".###.", "#...#", "#...#", "#...#", ".###.", ".....",
      "....."}},
    {"p",
     {".....", ".....", ".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....",
      "#...."}},
    {"r", {"....", "....", "....", "....", "#.##", "##..", "#...", "#...", "#...", "....", "...."}},
    {"s", {"....", "....", "....", "....", ".###", "#...", ".##.", "...#", "###.", "....", "...."}},
    {"t", {"....", "....", ".#..", ".#..", "###.", ".#..", ".#..", ".#..", "..##", "....", "...."}},
    {"u",
     {".....", ".....", ".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", ".....",
      "....."}},
    {"ü",
     {".....", ".....", DOTS5, ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", ".....",
      "....."}},
    {"y",
     {".....", ".....", ".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#",
      ".###."}},
    {"z",
     {".....", ".....", ".....", ".....", "#####", "...#.", "..#..", ".#...", "#####", ".....",
      "....."}},
    {"ß", {"....", "....", ".##.", "#..#", "#.#.", "#..#", "#..#", "#..#", "#.#.", "#...", "...."}},
};
#undef DOTS5

constexpr int glyphRows = 11;
constexpr int lineGap = 1;
// 11 - 2 + 1 = 10, one less than the glyph height, so the last descender row of one line shares a
// pixel row with the capital dots of the next. Nothing is erased there because Canvas::text paints
// only ink.
constexpr int linePitch = glyphRows - 2 + lineGap;

// The glyph at the start of text (one UTF-8 character), and its length in bytes; nullptr for a
// character the lettering does not have.
const Glyph* glyphAt(const char* text, std::size_t* length) {
    // A linear search is enough for this short table. Callers must stop at the terminating zero
    // themselves, since it matches no glyph and would still report a length of 1.
    for (const Glyph& g : glyphs) {
        const std::size_t n = std::strlen(g.character);
        if (std::strncmp(text, g.character, n) == 0) {
            *length = n;
            return &g;
        }
    }
    *length = 1;
    // With a length of 1, an unknown two-byte character is skipped in two steps: its second byte
    // cannot match either, as every entry begins with an ASCII or a UTF-8 lead byte.
    return nullptr;
}

class Canvas {
  public:
    Canvas(int width, int height) {
        p_.width = width;
        p_.height = height;
        p_.argb.assign(static_cast<std::size_t>(width * height), face);
    }
    void set(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < p_.width && y < p_.height)
            p_.argb[static_cast<std::size_t>(y * p_.width + x)] = c;
    }
    void hline(int x0, int x1, int y, std::uint32_t c) {
        for (int x = x0; x <= x1; ++x)
            set(x, y, c);
    }
    void vline(int x, int y0, int y1, std::uint32_t c) {
        for (int y = y0; y <= y1; ++y)
            set(x, y, c);
    }
    void text(int x, int y, const std::string& s) {
        const char* at = s.c_str();
        while (*at) {
            std::size_t n = 0;
            const Glyph* g = glyphAt(at, &n);
            at += n;
            if (!g) continue;
            const int w = static_cast<int>(std::strlen(g->rows[0]));
            for (int r = 0; r < glyphRows; ++r)
                for (int c = 0; c < w; ++c)
                    if (g->rows[r][c] == '#') set(x + c, y + r, ink);
            x += w + 1;
        }
    }
    // In the dialogs' font where the program has one; false: nothing drawn.
    bool lettering(int x, int y, const std::string& s, bool underline = false) {
        win::Lettering look = labelLettering;
        look.underline = underline;
        return win::drawLettering(p_.argb.data(), p_.width, p_.height, x, y, s.c_str(), look) >= 0;
    }
    Picture take() { return std::move(p_); }

  private:
    Picture p_;
};

} // namespace

const std::vector<ButtonLabel>& buttonLabels() {
    return labels;
}

int letteringWidth(const std::string& text) {
    if (const int inFont = win::drawLettering(nullptr, 0, 0, 0, 0, text.c_str(), labelLettering);
        inFont >= 0)
        return inFont;
    int width = 0;
    const char* at = text.c_str();
    while (*at) {
        std::size_t n = 0;
        const Glyph* g = glyphAt(at, &n);
        at += n;
        if (g) width += static_cast<int>(std::strlen(g->rows[0])) + 1;
    }
    return width > 0 ? width - 1 : 0;
}

std::string shownLabel(const char* label) {
    std::string out;
    for (const char* at = label; *at; ++at)
        if (*at != '&') out += *at;
    return out;
}

char hotKeyOf(const ButtonLabel& button) {
    const char* mark = std::strchr(button.label, '&');
    if (!mark) return 0;
    const char c = static_cast<char>(mark[1] | 0x20); // ASCII letters only: Alt+Ä is no key here
    return c >= 'a' && c <= 'z' ? c : 0;
}

// Gives one or two lines, never more. At width 65 the room is 57: "MIDI Senden" measures 58 and is
// split, while "MIDI Kanäle senden" splits at its last space because "MIDI Kanäle" takes 55. Only
// the first piece is measured; the second is taken as it is.
std::vector<std::string> labelLines(const std::string& label, int width) {
    const int room = width - 8; // the edges and a little air on either side
    if (letteringWidth(label) <= room) return {label};
    // Break at the last space that leaves a fitting first line; the rest goes on the second.
    for (std::size_t space = label.rfind(' '); space != std::string::npos && space > 0;
         space = label.rfind(' ', space - 1)) {
        const std::string first = label.substr(0, space);
        if (letteringWidth(first) <= room) return {first, label.substr(space + 1)};
    }
    // No space leaves a fitting first line, so the label stays whole and the canvas cuts whatever
    // passes the edge.
    return {label};
}

Picture buttonPicture(const ButtonLabel& button, ButtonState state, bool arrow) {
    const int w = button.width, h = button.height;
    Canvas c(w, h);
    c.hline(0, w - 1, 0, frame);
    c.hline(0, w - 1, h - 1, frame);
    c.vline(0, 0, h - 1, frame);
    c.vline(w - 1, 0, h - 1, frame);
    const bool pressed = state == ButtonState::pressed;
    if (pressed) { // sunken: a shadow along the top and left, no highlight
        c.hline(1, w - 2, 1, shadow);
        c.vline(1, 1, h - 2, shadow);
    } else { // raised: light top and left, a two-pixel shadow along the bottom and right
        c.hline(1, w - 3, 1, light);
        c.vline(1, 1, h - 3, light);
        c.hline(1, w - 2, h - 2, shadow);
        c.hline(2, w - 2, h - 3, shadow);
        c.vline(w - 2, 1, h - 2, shadow);
        c.vline(w - 3, 2, h - 2, shadow);
    }
    const int shift = pressed ? 1 : 0;
    int fontLine = 0;
    const bool inFont = win::drawLettering(nullptr, 0, 0, 0, 0, "", labelLettering, &fontLine) >= 0;
    // The arrow after the lettering: in the font, whose letters keep their own air on the right,
    // it follows without a stem, or "Senden" would not fit beside it.
    const int arrowRoom = !arrow ? 0 : inFont ? 5 : 8;
    const std::string shown = shownLabel(button.label);
    const std::vector<std::string> lines = labelLines(shown, w - arrowRoom);
    // Where the hot key's letter is in the shown label: counted in bytes, lines and their
    // joining spaces one after the other.
    const char* mark = std::strchr(button.label, '&');
    std::size_t markAt = mark ? static_cast<std::size_t>(mark - button.label) : std::string::npos;
    const int count = static_cast<int>(lines.size());
    // In the font, whole lines one under the other; in the pixel lettering from the cap height
    // of the first line to the descenders of the last, the dots of capital umlauts in the two rows
    // above.
    const int pitch = inFont ? fontLine : linePitch;
    const int block = inFont ? count * fontLine : count * linePitch - lineGap;
    int y = (h - block) / 2 - (inFont ? 0 : 2) + shift;
    int textRight = 0;
    for (const std::string& line : lines) {
        const int lw = letteringWidth(line);
        const int x = (w - lw - arrowRoom) / 2 + shift;
        const bool drawnInFont = inFont && c.lettering(x, y, line);
        if (!drawnInFont) c.text(x, y, line);
        if (markAt < line.size()) {
            const std::string before = line.substr(0, markAt);
            const std::string letter = line.substr(markAt, 1);
            // The letter once more over itself, underlined by the font; one pixel lettering row
            // under the base line without a font.
            if (drawnInFont) {
                c.lettering(x + letteringWidth(before), y, letter, true);
            } else {
                const int lx = x + (before.empty() ? 0 : letteringWidth(before) + 1);
                c.hline(lx, lx + letteringWidth(letter) - 1, y + glyphRows - 2, ink);
            }
        }
        markAt = markAt == std::string::npos || markAt < line.size() + 1 ? std::string::npos
                                                                         : markAt - line.size() - 1;
        textRight = x + lw;
        y += pitch;
    }
    if (arrow) { // a small arrow pointing right, out towards the card
        const int ax = textRight + (inFont ? 1 : 4), ay = h / 2 + shift;
        for (int i = 0; i < 4; ++i)
            c.vline(ax + i, ay - 3 + i, ay + 3 - i, arrowInk);
        if (!inFont) c.hline(ax - 2, ax - 1, ay, arrowInk); // a pixel of air after the last letter
    }
    if (state == ButtonState::focused) { // a dotted frame inside the edges
        for (int x = 4; x < w - 4; x += 2) {
            c.set(x, 4, ink);
            c.set(x, h - 5, ink);
        }
        for (int yy = 4; yy < h - 4; yy += 2) {
            c.set(4, yy, ink);
            c.set(w - 5, yy, ink);
        }
    }
    return c.take();
}

namespace {

// Drawn when a button first shows it: hidden buttons and pressed looks cost nothing at start.
void registerPicture(win::HINSTANCE instance, int base, const ButtonLabel& button,
                     ButtonState state, bool arrow) {
    // The callback captures its own copy of the label, so it does not depend on the caller's. It
    // must fill exactly the width times height announced here, which holds because buttonPicture
    // takes its size from the same label.
    win::registerDrawnBitmap(instance, static_cast<win::UINT>(base + button.id), button.width,
                             button.height, [button, state, arrow](std::uint32_t* argb) {
                                 const Picture p = buttonPicture(button, state, arrow);
                                 std::copy(p.argb.begin(), p.argb.end(), argb);
                             });
}

} // namespace

// The table's buttons get a normal and a pressed picture, for example 1100 and 3100 for id 100.
// The send button is registered apart because it alone has the arrow and a focused look, at base
// 5000.
void registerButtonPictures(win::HINSTANCE instance) {
    for (const ButtonLabel& b : labels) {
        registerPicture(instance, 1000, b, ButtonState::normal, false);
        registerPicture(instance, 3000, b, ButtonState::pressed, false);
    }
    registerPicture(instance, 1000, sendButtonLabel, ButtonState::normal, true);
    registerPicture(instance, 3000, sendButtonLabel, ButtonState::pressed, true);
    registerPicture(instance, 5000, sendButtonLabel, ButtonState::focused, true);
}

// A grey set-up desk: a row of five sliders over a small piano octave, framed like a card.
std::vector<std::uint32_t> programIconPixels() {
    constexpr int n = programIconSize;
    // Alpha 0 leaves everything outside the card transparent.
    std::vector<std::uint32_t> argb(n * n, 0x00000000);
    // Fills a rectangle with both corners included. Unlike Canvas::set it checks no bounds, so the
    // coordinates below need an icon at least 31 pixels wide and 30 high.
    const auto fill = [&](int x0, int y0, int x1, int y1, std::uint32_t colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                argb[static_cast<std::size_t>(y * n + x)] = colour;
    };
    // Later fills cover earlier ones: the grey lies one pixel inside the black, which leaves a
    // border of one pixel.
    fill(1, 2, 30, 29, frame);
    fill(2, 3, 29, 28, face);
    fill(2, 3, 29, 3, light);
    fill(2, 3, 2, 28, light);
    // The top row of each knob. A knob is three rows high and the slots run from row 5 to 16, so
    // values from 5 to 14 keep it within its slot.
    const int knobs[5] = {6, 11, 8, 13, 9};
    for (int i = 0; i < 5; ++i) {
        const int x = 5 + 5 * i;
        fill(x + 1, 5, x + 1, 16, shadow);                  // the slot
        fill(x, knobs[i], x + 2, knobs[i] + 2, 0xFF0000A0); // the knob
    }
    fill(3, 19, 28, 27, frame);
    // White keys two pixels wide on the black panel, whose uncovered columns separate them. k / 2
    // widens every second gap by a pixel, so the keys start at 4, 7, 11, 14, 18, 21 and 25 and
    // spread over the panel.
    for (int k = 0; k < 7; ++k)
        fill(4 + 3 * k + k / 2, 20, 5 + 3 * k + k / 2, 26, light);
    for (int k : {0, 1, 3, 4, 5})
        fill(6 + 3 * k + k / 2, 20, 6 + 3 * k + k / 2, 23, frame);
    return argb;
}

// The icon's pixels are computed at once, while the button pictures wait for their callback.
void registerProgramIcon(win::HINSTANCE instance) {
    const std::vector<std::uint32_t> argb = programIconPixels();
    win::registerIcon(instance, programIconId, programIconSize, programIconSize, argb.data());
}

} // namespace orvialst
