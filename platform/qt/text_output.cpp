// Text output and the context attributes it uses: colours, background mode, alignment.
#include "core/handles.h"
#include "qt/gdi_objects.h"
#include "qt/qt_backend.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstring>
#include <vector>

namespace win::detail {
namespace {

// A COLORREF keeps red in its lowest byte, the reverse of Qt's packed order, so 0x0000FF is red.
// Going through the three components avoids swapping red and blue.
QColor toColour(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// RECT's right and bottom lie outside the area, so the differences are the size: left 10 and right
// 30 give 20 pixels, 10 to 29.
QRect toQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// One line as it is drawn: its text and, when a prefix marked one, the underlined character.
struct Line {
    QString text;
    // An index into the stripped text, not the original; -1 means none.
    int underlined = -1;
};

// "&x" underlines x, "&&" is a single "&", as menu and label texts expect.
Line stripPrefix(const QString& text) {
    // "S&ave" becomes "Save" with index 1, and "A&&B" becomes "A&B" with none. If several
    // characters are marked, the last one is underlined.
    Line line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            // A lone "&" at the end marks nothing and is dropped.
            if (i + 1 >= text.size()) break;
            ++i;
            // Taken before the character is appended, so the current length is the index it will
            // get.
            if (text[i] != u'&') line.underlined = static_cast<int>(line.text.size());
        }
        line.text += text[i];
    }
    return line;
}

// Takes CR, LF or the pair CR LF as one break. There is at least one line, empty for empty text,
// and a break at the end adds an empty line: "a\n" gives two.
std::vector<QString> splitLines(const QString& text, bool singleLine) {
    std::vector<QString> lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (singleLine) continue; // one line: the breaks are not drawn
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    lines.push_back(current);
    return lines;
}

} // namespace
} // namespace win::detail

namespace win::detail {

// Masking off the top byte keeps a stored colour from ever equalling CLR_INVALID, so the failure
// result stays distinct.
COLORREF QtBackend::SetBkColor(HDC hdc, COLORREF colour) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->bkColour;
    dc->bkColour = colour & 0xFFFFFF;
    return previous;
}

COLORREF QtBackend::SetTextColor(HDC hdc, COLORREF colour) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->textColour;
    dc->textColour = colour & 0xFFFFFF;
    return previous;
}

// 0 can signal failure because neither valid mode has that value.
int QtBackend::SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int QtBackend::SetMapMode(HDC hdc, int mode) {
    DeviceContext* dc = contextOf(hdc);
    // Logical units are pixels, always: the other modes are refused.
    if (!dc || mode != MM_TEXT) return 0;
    const int previous = dc->mapMode;
    dc->mapMode = mode;
    return previous;
}

// Stored unchecked; ExtTextOut picks out the horizontal and vertical bits when it draws.
UINT QtBackend::SetTextAlign(HDC hdc, UINT align) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return 0;
    const UINT previous = dc->textAlign;
    dc->textAlign = align;
    return previous;
}

// Measures the text, moves from the reference point to its top left corner, then draws the
// backgrounds and the text over them.
BOOL QtBackend::ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                           UINT count, const int* dx) {
    DeviceContext* dc = contextOf(hdc);
    QImage* target = dc ? drawingTarget(*dc) : nullptr;
    if (!target) return FALSE;
    // A null text still goes through, so a call can fill the ETO_OPAQUE rectangle alone. The zero
    // count also keeps dx from being read.
    if (!text) count = 0;
    const QString string = QString::fromUtf8(text ? text : "", static_cast<qsizetype>(count));
    const QFont font = contextFont(*dc);
    const QFontMetrics metrics(font);

    // With dx, each character advances by the widths given for its bytes.
    std::vector<int> advances;
    int width = 0;
    if (dx) {
        // dx has one entry per byte, but UTF-8 characters may take several. A two-byte character
        // with widths 5 and 3 gets a single advance of 8.
        for (UINT i = 0; i < count;) {
            int advance = dx[i];
            UINT next = i + 1;
            // Bytes of the form 10xxxxxx continue a character, so their widths join the one
            // before.
            while (next < count && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
                advance += dx[next++];
            advances.push_back(advance);
            width += advance;
            i = next;
        }
    } else {
        width = metrics.horizontalAdvance(string);
    }
    const int height = metrics.height();

    // The reference point is the left, right or centre of the text, at its top, bottom or baseline.
    int left = x;
    // TA_CENTER includes the bit of TA_RIGHT, so the masked value is compared whole; testing the
    // bit alone would take centred text for right-aligned. With x 100 and width 40, centred text
    // starts at 80 and right-aligned text at 60.
    if ((dc->textAlign & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if ((dc->textAlign & TA_CENTER) == TA_RIGHT)
        left = x - width;
    int top = y;
    // TA_BASELINE likewise includes the bit of TA_BOTTOM.
    if ((dc->textAlign & TA_BASELINE) == TA_BASELINE)
        top = y - metrics.ascent();
    else if ((dc->textAlign & TA_BASELINE) == TA_BOTTOM)
        top = y - height;

    {
        // The inner block ends the painter before showDrawing runs.
        QPainter p(target);
        if (rect && (options & ETO_CLIPPED)) p.setClipRect(toQRect(*rect));
        if (rect && (options & ETO_OPAQUE)) p.fillRect(toQRect(*rect), toColour(dc->bkColour));
        if (dc->bkMode == OPAQUE && width > 0)
            p.fillRect(QRect(left, top, width, height), toColour(dc->bkColour));
        p.setFont(font);
        p.setPen(toColour(dc->textColour));
        const int baseline = top + metrics.ascent();
        if (dx) {
            int at = left;
            // i walks UTF-16 units while n counts characters, because advances has one entry per
            // character.
            for (qsizetype i = 0, n = 0; i < string.size(); ++n) {
                // A surrogate pair is one character in two units; splitting it would draw two
                // broken halves and use up two advances.
                const qsizetype length =
                    string[i].isHighSurrogate() && i + 1 < string.size() ? 2 : 1;
                p.drawText(QPoint(at, baseline), string.mid(i, length));
                if (n < static_cast<qsizetype>(advances.size()))
                    at += advances[static_cast<std::size_t>(n)];
                i += length;
            }
        } else {
            p.drawText(QPoint(left, baseline), string);
        }
    }
    showDrawing(*dc);
    return TRUE;
}

// Splits the text into lines and draws each at its own horizontal position. Lines are not wrapped
// to the rectangle's width.
int QtBackend::DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    DeviceContext* dc = contextOf(hdc);
    QImage* target = dc ? drawingTarget(*dc) : nullptr;
    if (!target || !rect || !text) return 0;
    // A negative count means the text ends at its null byte; otherwise exactly count bytes are
    // taken.
    const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    const QString all = QString::fromUtf8(text, static_cast<qsizetype>(length));
    const QFont font = contextFont(*dc);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    const bool singleLine = (format & DT_SINGLELINE) != 0;

    std::vector<Line> lines;
    for (const QString& raw : splitLines(all, singleLine))
        lines.push_back((format & DT_NOPREFIX) ? Line{raw, -1} : stripPrefix(raw));

    // Vertical alignment applies to single-line text; several lines start at the top. In a
    // rectangle from 10 to 40, a 16-pixel line centred by DT_VCENTER starts at 17, and the call
    // returns 17 - 10 + 16 = 23.
    int top = rect->top;
    if (singleLine && (format & DT_VCENTER))
        top = (rect->top + rect->bottom - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        top = rect->bottom - lineHeight;

    {
        QPainter p(target);
        // Text beyond the rectangle is cut off unless DT_NOCLIP is given.
        if (!(format & DT_NOCLIP)) p.setClipRect(toQRect(*rect));
        p.setFont(font);
        int lineTop = top;
        for (const Line& line : lines) {
            const int width = metrics.horizontalAdvance(line.text);
            int left = rect->left;
            if (format & DT_CENTER)
                left = (rect->left + rect->right - width) / 2;
            else if (format & DT_RIGHT)
                left = rect->right - width;
            if (dc->bkMode == OPAQUE && width > 0)
                p.fillRect(QRect(left, lineTop, width, lineHeight), toColour(dc->bkColour));
            p.setPen(toColour(dc->textColour));
            const int baseline = lineTop + metrics.ascent();
            p.drawText(QPoint(left, baseline), line.text);
            if (line.underlined >= 0) {
                // The width of the text before the marked character gives the underline's start:
                // for "Save" with index 1, the width of "S".
                const int from = left + metrics.horizontalAdvance(line.text.left(line.underlined));
                const int to = from + metrics.horizontalAdvance(line.text.mid(line.underlined, 1));
                p.fillRect(QRect(from, baseline + 1, to - from, 1), toColour(dc->textColour));
            }
            lineTop += lineHeight;
        }
    }
    showDrawing(*dc);
    // Counts empty lines too, so it is the full height of the block even where clipping hid part
    // of it.
    const int drawn = static_cast<int>(lines.size()) * lineHeight;
    // Centred or bottom-aligned text reports where its bottom lies below the rectangle's top.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) return top - rect->top + lineHeight;
    return drawn;
}

} // namespace win::detail
