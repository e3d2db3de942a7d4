// The EDIT control, single line: its text is the window's text, which the Qt line only mirrors.
// Text the program sets never notifies; the user's typing sends EN_UPDATE, then EN_CHANGE.
#include "core/dialog_manager.h"
#include "qt/control_hands.h"
#include "qt/control_look.h"
#include "qt/widgets.h"
#include "win/kernel.h"

#include <QLineEdit>

namespace win::detail {
namespace {

// Runs a one-line text field whose content lives both in the window's text and in a QLineEdit, and
// keeps the two equal. makeEdit attaches the state and builds the line; CALLBACK_edit then answers
// its messages. What the user enters, through Qt's textEdited signal or a WM_CHAR message, ends in
// userEditText, which adjusts and stores the text, copies it back to the line and then notifies
// the parent. WM_SETTEXT bypasses that function. Messages count positions in bytes and Qt in
// characters, so selections are converted both ways.
struct EditState : ControlState {
    int limit = 30000; // bytes the user may type; the program's own text is not limited
};

EditState* stateOf(Window* w) {
    return w ? dynamic_cast<EditState*>(w->control.get()) : nullptr;
}
// The cast is unchecked: use the result only after stateOf has confirmed that the window is an
// edit.
QLineEdit* lineOf(Window* w) {
    return w ? static_cast<QLineEdit*>(w->widget) : nullptr;
}

// Positions are counted in bytes of the UTF-8 text, as lengths are.
int charIndex(const std::string& text, int bytes) {
    // In "éab" byte 2 is character 1, since é takes two bytes; a position out of range lands on
    // the nearer end.
    bytes = std::clamp(bytes, 0, static_cast<int>(text.size()));
    return static_cast<int>(QString::fromUtf8(text.data(), bytes).size());
}
int byteIndex(const QString& text, int chars) {
    return static_cast<int>(text.left(chars).toUtf8().size());
}

std::string cutToBytes(const std::string& text, int limit) {
    if (static_cast<int>(text.size()) <= limit) return text;
    std::size_t n = static_cast<std::size_t>(std::max(0, limit));
    // Steps back over continuation bytes so that no character is split: "abcdé" is 6 bytes, and a
    // limit of 5 gives "abcd".
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

void mirror(Window* w) {
    QLineEdit* line = lineOf(w);
    if (!line) return;
    const QString text = look::textOf(*w);
    if (line->text() == text) return;
    const QSignalBlocker block(line);
    // setText moves the cursor to the end, so its place is kept, capped in case the text became
    // shorter.
    const int cursor = line->cursorPosition();
    line->setText(text);
    line->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

LRESULT CALLBACK_edit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

QWidget* makeEdit(Window& w, QWidget* parent) {
    w.control = std::make_unique<EditState>();
    auto* line = new QLineEdit(parent);
    line->setFont(look::systemFont());
    line->setText(look::textOf(w));
    line->setCursorPosition(0);
    line->setFrame(false);
    line->setTextMargins(1, 0, 1, 0);
    line->setStyleSheet(
        (w.style & WS_BORDER)
            ? QStringLiteral("QLineEdit { background: white; color: black; "
                             "border: 1px solid black; selection-background-color: #000080; "
                             "selection-color: white; }"
                             "QLineEdit:disabled { color: #808080; }")
            : QStringLiteral("QLineEdit { background: white; color: black; "
                             "border: none; }"
                             "QLineEdit:disabled { color: #808080; }"));
    line->setReadOnly((w.style & ES_READONLY) != 0);
    if (w.style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
    if ((w.style & 3) == ES_CENTER)
        line->setAlignment(Qt::AlignCenter);
    else if ((w.style & 3) == ES_RIGHT)
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The lambda keeps the handle, not the Window pointer, so userEditText looks the window up
    // afresh and does nothing if it is gone.
    const HWND hwnd = w.handle;
    QObject::connect(line, &QLineEdit::textEdited, line, [hwnd](const QString& text) {
        userEditText(hwnd, text.toUtf8().toStdString());
    });
    return line;
}

LRESULT CALLBACK_edit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    EditState* s = stateOf(w);
    QLineEdit* line = lineOf(w);
    if (!s || !line) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT: {
        // The window's text has to be set first, because the line is then refilled from it.
        const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        const QSignalBlocker block(line);
        line->setText(look::textOf(*w));
        line->setCursorPosition(0);
        return r;
    }
    case EM_LIMITTEXT:
        s->limit = wParam == 0 ? 65535 : static_cast<int>(wParam);
        return 0;
    case EM_SETSEL: {
        const int start = static_cast<std::int16_t>(LOWORD(lParam));
        const int end = static_cast<std::int16_t>(HIWORD(lParam));
        const int size = static_cast<int>(w->text.size());
        if (start < 0) {
            line->deselect();
            return TRUE;
        }
        // An end of -1 means the end of the text: for "éab", 2 and -1 select from character 1 to
        // 3.
        const int from = charIndex(w->text, start);
        const int to = charIndex(w->text, end < 0 ? size : end);
        line->setSelection(from, to - from);
        return TRUE;
    }
    case EM_GETSEL: {
        const QString text = line->text();
        const int from = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const int to =
            line->hasSelectedText() ? from + static_cast<int>(line->selectedText().size()) : from;
        return MAKELONG(static_cast<WORD>(byteIndex(text, from)),
                        static_cast<WORD>(byteIndex(text, to)));
    }
    case WM_KEYDOWN:
        if (dialogKeyFromControl(hwnd, wParam, false)) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR: { // a typed character, as TranslateMessage makes it from a key
        if (line->isReadOnly() || !w->enabled) return 0;
        // The byte is taken as a Latin-1 code: 0xE9 enters é, which is two bytes in the window's
        // text.
        const auto c = static_cast<unsigned char>(wParam);
        if (c == VK_BACK)
            line->backspace();
        else if (c >= 0x20)
            line->insert(QString(QChar(c)));
        else
            return 0;
        // Repeating this call with the same text is harmless, as userEditText notifies only when
        // the window's text changes.
        userEditText(hwnd, line->text().toUtf8().toStdString());
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

void userEditText(HWND hwnd, const std::string& typed) {
    Window* w = findWindow(hwnd);
    EditState* s = stateOf(w);
    if (!s) return;
    std::string text = typed;
    if (w->style & (ES_LOWERCASE | ES_UPPERCASE)) {
        if (w->style & ES_LOWERCASE)
            AnsiLower(text.data());
        else
            text = QString::fromUtf8(text.c_str()).toUpper().toUtf8().toStdString();
    }
    // Cut after the case conversion, which can change the length in bytes.
    text = cutToBytes(text, s->limit);
    const bool changed = text != w->text;
    w->text = text;
    // Needed even when nothing changed: with a limit of 3, typing "abcd" over "abc" is cut back to
    // "abc", and the line must drop the d.
    mirror(w);
    if (!changed) return;
    notifyParent(hwnd, EN_UPDATE);
    // The parent may destroy the control while handling EN_UPDATE, so the handle is looked up
    // again.
    if (findWindow(hwnd)) notifyParent(hwnd, EN_CHANGE);
}

void registerEdit() {
    registerControl("EDIT", CALLBACK_edit, makeEdit);
}

} // namespace win::detail
