// The BWCC message box: a grey BWCC dialog made of the same controls as the programs' dialogs (its
// icon, the text, BorBtn buttons with their glyphs, the dialogs' font), modal over every window,
// centred over its owner's window (without one, over the program's window) or, when the program
// shows no window, on the screen. It answers as MessageBox does.
#include "core/dialog_manager.h"
#include "core/window_table.h"
#include "qt/gdi_objects.h"
#include "qt/qt_backend.h"
#include "qt/widgets.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace win::detail {
namespace {

constexpr const char* boxFace = sharedDialogFace;
constexpr int boxPoints = sharedDialogPoints;
constexpr int textId = 100, iconId = 101;

struct Choice {
    const char* label;
    int answer;
};

std::vector<Choice> choicesOf(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{"OK", IDOK}, {"Abbrechen", IDCANCEL}};
    case MB_YESNOCANCEL:
        return {{"&Ja", IDYES}, {"&Nein", IDNO}, {"Abbrechen", IDCANCEL}};
    case MB_YESNO:
        return {{"&Ja", IDYES}, {"&Nein", IDNO}};
    default:
        return {{"OK", IDOK}};
    }
}

const char* iconOf(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return "#32513";
    case MB_ICONQUESTION:
        return "#32514";
    case MB_ICONEXCLAMATION:
        return "#32515";
    case MB_ICONINFORMATION:
        return "#32516";
    default:
        return nullptr;
    }
}

struct OpenBox {
    std::vector<Choice> choices;
    HWND over = 0; // the window the box comes up over; 0: the screen
};

HWND visibleTopLevelOf(HWND hwnd) {
    for (Window* w = findWindow(hwnd); w; w = findWindow(w->parent))
        if (!isChild(*w)) return w->visible && !w->destroying ? w->handle : 0;
    return 0;
}

// Resolved before the box exists, so the box itself is never its own place. A box owned by nobody,
// or by a window not shown (GetFocus() while nothing has the focus, a hidden helper window), comes
// up over the window the user is looking at: the active one, else the program's first shown
// window, its main window.
HWND windowToCentreOver(HWND owner) {
    if (const HWND top = visibleTopLevelOf(owner)) return top;
    if (const HWND active = visibleTopLevelOf(backend::activeWindow())) return active;
    for (const HWND top : topLevelWindows())
        if (const HWND shown = visibleTopLevelOf(top)) return shown;
    return 0;
}
std::map<HWND, const OpenBox*> openBoxes; // boxes may nest: one for each running box

// Closing the box by its frame or Escape (IDCANCEL) answers like the last button where that is
// Cancel, and like the only button of an OK box. A Yes/No box without Cancel answers No.
BOOL boxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        openBoxes[box] = reinterpret_cast<const OpenBox*>(lParam);
        RECT r{};
        GetWindowRect(box, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (const HWND window = openBoxes[box]->over; window && IsWindow(window))
            GetWindowRect(window, &over);
        int x = over.left + (over.right - over.left - w) / 2;
        int y = over.top + (over.bottom - over.top - h) / 2;
        x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
        y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - h));
        SetWindowPos(box, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE; // the first button, the default, takes the focus
    }
    case WM_DESTROY:
        openBoxes.erase(box);
        return FALSE;
    case WM_COMMAND: {
        const auto found = openBoxes.find(box);
        if (found == openBoxes.end()) return FALSE;
        const OpenBox* open = found->second;
        const int id = static_cast<int>(wParam);
        for (const Choice& c : open->choices)
            if (c.answer == id) {
                EndDialog(box, id);
                return TRUE;
            }
        if (id == IDCANCEL) EndDialog(box, open->choices.back().answer);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

int QtBackend::messageBox(const BoxRequest& request) {
    ensureApplication();
    requireDisplay();
    const HWND owner = request.owner;
    const UINT style = request.style;

    // Measured in the dialogs' font, laid out in its dialog units.
    const HFONT font = dialogFontOf(boxFace, boxPoints);
    const POINT base = backend::fontBaseUnits(font);
    const int bx = std::max(1, static_cast<int>(base.x)),
              by = std::max(1, static_cast<int>(base.y));
    const QFontMetrics metrics(fontOf(font) ? *fontOf(font) : QFont());
    const char* icon = iconOf(style);
    const int margin = 8, iconSize = (32 * 4 + bx - 1) / bx, iconCy = (32 * 8 + by - 1) / by;
    const int textX = margin + (icon ? iconSize + 8 : 0);
    // Lines as written; a line that would make the box wider than two thirds of the screen wraps
    // at its words, as the message boxes of the era did. The frame takes a few pixels more.
    const int besideText = ((textX + margin + 2) * bx + 3) / 4 + 2 * GetSystemMetrics(SM_CXBORDER);
    const int widest = std::max(200, GetSystemMetrics(SM_CXSCREEN) * 2 / 3 - besideText - 8);
    const QString shown = QString::fromUtf8(request.text.c_str());
    const auto laidOut = [&](int width) {
        return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::TextWordWrap,
                                    shown);
    };
    // The narrowest box that needs no more lines, so a wrapped text runs in lines of about
    // one length rather than one long line and a word or two beneath it.
    const int lines = laidOut(widest).height();
    int narrow = 1, wide = widest;
    while (narrow < wide) {
        const int width = (narrow + wide) / 2;
        if (laidOut(width).height() <= lines)
            wide = width;
        else
            narrow = width + 1;
    }
    const QRect textRect = laidOut(wide);
    const int textCx = (textRect.width() * 4 + bx - 1) / bx + 2;
    const int textCy = (std::max(textRect.height(), metrics.height()) * 8 + by - 1) / by;
    const int textY = margin + std::max(0, (iconCy - textCy) / 2) * (icon ? 1 : 0);

    OpenBox open{choicesOf(style), windowToCentreOver(owner)};
    const int buttonCx = 48, buttonCy = 16, gap = 6;
    const int buttonsCx = static_cast<int>(open.choices.size()) * (buttonCx + gap) - gap;
    const int contentBottom = std::max(textY + textCy, icon ? margin + iconCy : 0);
    const int cx = std::max({textX + textCx + margin, buttonsCx + 2 * margin, 100});
    const int buttonsY = contentBottom + 8;
    const int cy = buttonsY + buttonCy + margin;

    std::vector<DialogItem> items;
    if (icon)
        items.push_back(
            {"STATIC", icon, iconId, WS_VISIBLE | SS_ICON, margin, margin, iconSize, iconCy});
    items.push_back({"BorStatic", request.text.c_str(), textId, WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                     textX, textY, textCx, textCy});
    int x = (cx - buttonsCx) / 2;
    for (std::size_t i = 0; i < open.choices.size(); ++i) {
        const DWORD kind = i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        items.push_back({"BorBtn", open.choices[i].label, open.choices[i].answer,
                         WS_VISIBLE | WS_TABSTOP | kind, x, buttonsY, buttonCx, buttonCy});
        x += buttonCx + gap;
    }
    const DialogTemplate box{0,        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                             0,        0,
                             cx,       cy,
                             "BorDlg", request.caption.c_str(),
                             boxFace,  boxPoints,
                             items};
    const int answer = runModalBox(box, owner, boxProc, reinterpret_cast<LPARAM>(&open));
    return answer > 0 ? answer : open.choices.back().answer;
}

} // namespace win::detail
