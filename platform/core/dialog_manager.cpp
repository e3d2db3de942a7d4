// The dialog manager: dialogs made from templates, the dialog procedure behind the dialog
// window's own one, the default keys, the modal loop, and the dialog item helpers.
#include "core/dialog_manager.h"

#include "core/backend.h"
#include "core/test_seam.h"
#include "core/text_fold.h"
#include "win/bwcc.h"
#include "win/gdi.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace win::detail {

namespace {

constexpr const char* plainDialogClass = "#32770";

// One running modal loop; the dialog's end is copied here, as the window may be gone first.
struct ModalRun {
    HWND dialog = 0;
    bool destroyed = false;
    int result = 0;
};
// Works as a stack with the innermost loop last. The pointers refer to locals of runModal, so each
// must be taken out before its runModal returns.
std::vector<ModalRun*>& modalRuns() {
    static std::vector<ModalRun*> runs;
    return runs;
}

std::string folded(const std::string& s) {
    return foldCase(s);
}

// The low four style bits hold the kind of button, so they are compared as a number and not tested
// as flags. Class "borbtn" counts as a push button whatever its style.
bool isPushButton(const Window& w) {
    const std::string c = folded(w.className);
    if (c == "borbtn") return true;
    return c == "button" &&
           ((w.style & 0x0F) == BS_PUSHBUTTON || (w.style & 0x0F) == BS_DEFPUSHBUTTON);
}

bool isDefaultButton(const Window& w) {
    const std::string c = folded(w.className);
    return (c == "button" || c == "borbtn") && (w.style & 0x0F) == BS_DEFPUSHBUTTON;
}

bool canTakeFocus(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_TABSTOP) && w->visible && w->enabled; // the dialog may be hidden yet
}

// The next (or previous) control with a tab stop after `from`, wrapping round; 0 when none.
HWND nextTabStop(HWND dialog, HWND from, bool backwards) {
    std::vector<HWND> children = childrenOf(dialog);
    if (children.empty()) return 0;
    if (backwards) std::reverse(children.begin(), children.end());
    const auto n = static_cast<int>(children.size());
    // -1 stands for a control that is not found, so the search then begins at index 0. With four
    // children and start 3, k = 1 gives (3 + 1 + 4) % 4 = 0, the wrap to the front. The last step,
    // k = n, comes back to `from` itself, so a lone tab stop is found again.
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (children[i] == from) start = i;
    for (int k = 1; k <= n; ++k) {
        const HWND c = children[(start + k + n) % n];
        if (canTakeFocus(c)) return c;
    }
    return 0;
}

// The dialog's child that holds the focus, or is the parent of the widget that holds it.
HWND focusedChild(HWND dialog) {
    // Climbs from the focus window through nested children, since a control may contain the widget
    // that really has the focus. It gives up at a window that is not a child.
    for (HWND f = GetFocus(); f; f = GetParent(f)) {
        if (GetParent(f) == dialog) return f;
        Window* w = findWindow(f);
        if (!w || !isChild(*w)) break;
    }
    return 0;
}

// The dialog gives a control the focus; an edit then has its whole text selected, so that typing
// replaces it.
void focusControl(HWND control) {
    SetFocus(control);
    if (Window* w = findWindow(control); w && folded(w->className) == "edit")
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 32767));
}

// lParam packs the control's handle in the low word and BN_CLICKED in the high word, as a real
// click would. The control may be 0, as the dialog need not have one with this id.
void sendCommand(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(control, BN_CLICKED));
}

// A focused push button comes first, then the first default button, then IDOK. A disabled button
// found in the first two steps ends the search: Enter then does nothing and does not fall through
// to another button.
void pressEnter(HWND dialog) {
    if (const HWND f = focusedChild(dialog); f && isPushButton(*findWindow(f))) {
        if (IsWindowEnabled(f)) sendCommand(dialog, GetDlgCtrlID(f));
        return;
    }
    for (HWND c : childrenOf(dialog)) {
        Window* w = findWindow(c);
        if (w && isDefaultButton(*w)) {
            if (w->enabled) sendCommand(dialog, w->id);
            return;
        }
    }
    const HWND ok = GetDlgItem(dialog, IDOK);
    // The command is sent even when the dialog has no OK button, so its procedure can still react
    // to Enter; only a disabled button holds it back.
    if (!ok || IsWindowEnabled(ok)) sendCommand(dialog, IDOK);
}

void cancel(HWND dialog) {
    const HWND c = GetDlgItem(dialog, IDCANCEL);
    if (!c || IsWindowEnabled(c)) sendCommand(dialog, IDCANCEL);
}

// A control may keep a dialog key for itself, as an open drop-down list keeps Enter and Escape.
bool controlWantsKey(HWND control, UINT vk) {
    return (SendMessage(control, WM_GETDLGCODE, vk, 0) & DLGC_WANTMESSAGE) != 0;
}

// True means the key is used up. Tab counts as used even when no control can take the focus, and
// Enter and Escape even when their button is disabled.
bool dialogKey(HWND dialog, UINT vk, bool shift) {
    switch (vk) {
    case VK_TAB:
        if (const HWND next = nextTabStop(dialog, focusedChild(dialog), shift)) focusControl(next);
        return true;
    case VK_RETURN:
        pressEnter(dialog);
        return true;
    case VK_ESCAPE:
        cancel(dialog);
        return true;
    default:
        return false;
    }
}

LRESULT defDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: // without a procedure of its own the dialog focuses its first control
        return TRUE;
    case WM_CLOSE: // the frame's close box cancels; the program decides what that means
        cancel(hwnd);
        return 0;
    // Serves keys that reach the dialog window itself, for instance when no control has the focus.
    case WM_KEYDOWN:
        if (dialogKey(hwnd, wParam, false)) return 0;
        break;
    // The result is copied out of the window while its record still exists; runModal reads the
    // copy when the dialog was destroyed under it.
    case WM_DESTROY:
        for (ModalRun* run : modalRuns())
            if (run->dialog == hwnd) {
                run->destroyed = true;
                if (Window* w = findWindow(hwnd)) run->result = w->dialogResult;
            }
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The program's procedure sees each message first, and the default handling runs only if it
// returns FALSE.
LRESULT dialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (w && w->dialogProc) {
        const BOOL handled = w->dialogProc(hwnd, message, wParam, lParam);
        // Returned even when FALSE, as that answer means the procedure has set the focus itself;
        // the default handling would turn it into TRUE.
        if (message == WM_INITDIALOG) return handled;
        if (handled) return handled;
        // The procedure may have destroyed its own dialog, and then there is no window left for
        // the default handling.
        if (!findWindow(hwnd)) return 0;
    }
    return defDialogProc(hwnd, message, wParam, lParam);
}

// The face is folded for the key, so spellings that differ only in case share one font. A slot
// still 0 after a failed attempt is tried again on the next call.
HFONT dialogFont(const char* face, int points) {
    static std::map<std::pair<std::string, int>, HFONT> cache; // shared by all dialogs
    auto& slot = cache[{folded(face), points}];
    if (!slot) {
        LOGFONT lf;
        // A negative height asks for the character height without internal leading. 8 points give
        // mulDiv(8, 96, 72) = 11, so lfHeight is -11.
        lf.lfHeight = -mulDiv(points, 96, 72); // a 96 dpi screen
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = VARIABLE_PITCH;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
        slot = backend::sharedFont(lf);
    }
    return slot;
}

HWND topLevelOf(HWND hwnd) {
    for (Window* w = findWindow(hwnd); w; w = findWindow(w->parent))
        if (!isChild(*w)) return w->handle;
    return 0;
}

HWND createDialog(HINSTANCE instance, const DialogTemplate* t, HWND parent, DLGPROC proc,
                  LPARAM param, bool modal) {
    backend::ensureApplication();
    if (!t) return 0;
    auto state = std::make_unique<DialogState>();
    state->dialogTemplate = t;
    if (t->fontFace && *t->fontFace) state->font = dialogFont(t->fontFace, t->pointSize);
    const POINT base = backend::fontBaseUnits(state->font);
    state->baseX = std::max(1, static_cast<int>(base.x));
    state->baseY = std::max(1, static_cast<int>(base.y));
    const int bx = state->baseX, by = state->baseY;

    const bool child = (t->style & WS_CHILD) != 0;
    const HWND owner = child ? parent : topLevelOf(parent);
    const DWORD style = t->style & ~WS_VISIBLE;
    const RECT in = nonClientInsets(style);
    POINT corner{mulDiv(t->x, bx, 4), mulDiv(t->y, by, 8)};
    if (!child && owner) ClientToScreen(owner, &corner);
    const int width = mulDiv(t->cx, bx, 4) + in.left + in.right;
    const int height = mulDiv(t->cy, by, 8) + in.top + in.bottom;
    const char* cls = t->className && *t->className ? t->className : plainDialogClass;
    const HWND dlg = CreateWindow(cls, t->caption ? t->caption : "", style, corner.x, corner.y,
                                  width, height, owner, 0, instance, nullptr);
    if (!dlg) return 0;
    Window* w = findWindow(dlg);
    if (!w || w->proc != dialogWindowProc) { // a class of the program's own took the name
        DestroyWindow(dlg);
        return 0;
    }
    // A template without a font is laid out in the system font's units, as it always was, but
    // its texts are in the one font every other dialog and box shows, not the bold system font.
    const HFONT font = state->font ? state->font : dialogFont(sharedDialogFace, sharedDialogPoints);
    w->control = std::move(state);
    w->dialogProc = proc;
    w->modal = modal;
    if (font) SendMessage(dlg, WM_SETFONT, font, 0);

    for (const DialogItem& item : t->items) {
        const HWND c = CreateWindow(
            item.className, item.text ? item.text : "", item.style | WS_CHILD,
            mulDiv(item.x, bx, 4), mulDiv(item.y, by, 8), mulDiv(item.cx, bx, 4),
            mulDiv(item.cy, by, 8), dlg, static_cast<HMENU>(item.id), instance, nullptr);
        if (!c) { // a control that cannot be made fails the dialog, as it did
            DestroyWindow(dlg);
            return 0;
        }
        if (font) SendMessage(c, WM_SETFONT, font, 0);
        if (Window* cw = findWindow(c)) backend::adoptDialogControl(*cw);
    }

    const HWND first = nextTabStop(dlg, 0, false);
    const LRESULT focusDefault = SendMessage(dlg, WM_INITDIALOG, first, param);
    if (!IsWindow(dlg)) return 0;
    if (focusDefault && first && IsWindow(first)) {
        focusControl(first);
        dialogStateOf(dlg)->focusOnShow = first;
    }
    return dlg;
}

// Showing a dialog activates it; the control that got the focus at its start gets it again, now
// that the window can take it.
void showDialog(HWND dlg) {
    ShowWindow(dlg, SW_SHOW);
    Window* w = findWindow(dlg);
    DialogState* s = dialogStateOf(dlg);
    if (!w || !s) return;
    backend::activate(*w);
    // Activation may run program code, so the control must still exist and still belong to this
    // dialog. The handle is cleared afterwards, so a later showing does not move the focus back.
    if (s->focusOnShow && IsWindow(s->focusOnShow) && GetParent(s->focusOnShow) == dlg)
        focusControl(s->focusOnShow);
    s->focusOnShow = 0;
}

bool alive(HWND dialog, const ModalRun& run) {
    return !run.destroyed && IsWindow(dialog);
}

// A modal dialog disables its owner; a message box (blockAll) leaves the owner as it is and keeps
// the input of every other window away instead.
int runModal(HINSTANCE instance, const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM param,
             bool blockAll = false) {
    cancelModes();
    // Typing goes on where it went before the box: without a window manager to activate
    // another window, the focus would stay nowhere once the box is gone.
    const HWND focusBefore = GetFocus();
    const HWND dlg = createDialog(instance, t, parent, proc, param, true);
    if (!dlg) return -1;
    ModalRun run{dlg};
    modalRuns().push_back(&run);
    const HWND owner = GetParent(dlg);
    const bool disabledOwner = !blockAll && owner && IsWindowEnabled(owner);
    if (disabledOwner) EnableWindow(owner, FALSE);
    if (blockAll) backend::blockOtherWindows(*findWindow(dlg));
    if (!findWindow(dlg)->ended) showDialog(dlg);

    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    while (alive(dlg, run) && !findWindow(dlg)->ended) {
        if (TestSeam* seam = testSeam(); seam && seam->modalIdleHook) {
            if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                seam->modalIdleHook(dlg);
                continue;
            }
        } else if (!GetMessage(&msg, 0, 0, 0)) {
            msg.message = WM_QUIT;
        }
        if (msg.message == WM_QUIT) { // leave the loop; the program's own loop must see it too
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    modalRuns().erase(std::remove(modalRuns().begin(), modalRuns().end(), &run), modalRuns().end());
    const bool stillThere = alive(dlg, run);
    const int result = stillThere ? findWindow(dlg)->dialogResult : run.result;
    if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (stillThere) DestroyWindow(dlg);
    if (focusBefore && IsWindow(focusBefore) && IsWindowVisible(focusBefore) &&
        IsWindowEnabled(focusBefore))
        SetFocus(focusBefore);
    else if (owner && IsWindow(owner) && IsWindowVisible(owner) && IsWindowEnabled(owner))
        SetFocus(owner); // nothing had the focus: the owner is the window the user returns to
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return result;
}

// Accepts leading blanks, a minus if signed, then digits to the very end; "12 " and a lone "-"
// fail. Signed values run from -32768 to 32767, unsigned ones up to 65535. *out is written only on
// success.
bool parseInt(const std::string& text, bool isSigned, long* out) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (isSigned && i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= text.size()) return false;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // Lies above both ranges, so it refuses no valid number and stops long digit strings
        // before they overflow.
        if (value > 70000) return false;
    }
    if (negative) value = -value;
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return false;
    *out = value;
    return true;
}

} // namespace

// Rounds halves away from zero by adding half the denominator with the product's sign: 5 * 1 / 2
// gives (5 + 1) / 2 = 3, and -5 gives -3. The product is formed in long long; a denominator that
// is not positive gives -1.
int mulDiv(int value, int numerator, int denominator) {
    if (denominator <= 0) return -1;
    const long long p = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(p >= 0 ? (p + half) / denominator : (p - half) / denominator);
}

// The control slot of a window can hold other kinds of state too, so the cast is checked at run
// time; this is also the test for being a dialog.
DialogState* dialogStateOf(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w ? dynamic_cast<DialogState*>(w->control.get()) : nullptr;
}

void registerDialogClasses() {
    registerBuiltInClass(plainDialogClass, dialogWindowProc);
    registerBuiltInClass("BorDlg", dialogWindowProc);
    // Plain dialogs are white as the window colour was; BWCC's are light grey.
    if (WindowClass* c = findClass(plainDialogClass))
        c->wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    if (WindowClass* c = findClass("BorDlg")) c->wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
}

// The letter after a single "&" of a control's text, folded; 0 when it has none.
char hotKeyOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i + 1]);
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : 0;
    }
    return 0;
}

MnemonicTarget mnemonicTarget(HWND control, char letter, bool alt) {
    const HWND dialog = GetParent(control);
    Window* c = findWindow(control);
    if (!c || !isChild(*c) || !dialogStateOf(dialog)) return {};
    // Typing into an edit, or finding a row by its letter, comes first without Alt.
    const std::string kind = folded(c->className);
    if (!alt && (kind == "edit" || kind == "combobox" || kind == "listbox")) return {};
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (const HWND child : childrenOf(dialog)) {
        Window* w = findWindow(child);
        char text[256] = {};
        if (!w || !IsWindowVisible(child) || !IsWindowEnabled(child)) continue;
        GetWindowText(child, text, sizeof text);
        if (hotKeyOf(text) != wanted) continue;
        const std::string k = folded(w->className);
        if (k == "static" || k == "borstatic" ||
            (k == "button" && (w->style & 0x0F) == BS_GROUPBOX))
            return {nextTabStop(dialog, child, false), false};
        return {child, k == "button" || k == "borbtn" || k == "borcheck" || k == "borradio"};
    }
    return {};
}

bool dialogKeyFromControl(HWND control, UINT virtualKey, bool shift) {
    if (virtualKey != VK_TAB && virtualKey != VK_RETURN && virtualKey != VK_ESCAPE) return false;
    const HWND dialog = GetParent(control);
    Window* c = findWindow(control);
    if (!c || !isChild(*c) || !dialogStateOf(dialog)) return false;
    // The control is asked first, so an open list can close on Enter without ending the dialog.
    if (controlWantsKey(control, virtualKey)) return false;
    return dialogKey(dialog, virtualKey, shift);
}

HFONT dialogFontOf(const char* face, int points) {
    return dialogFont(face, points);
}

int runModalBox(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
    return runModal(0, &t, owner, proc, param, true);
}

HWND innermostModalDialog() {
    return modalRuns().empty() ? 0 : modalRuns().back()->dialog;
}

} // namespace win::detail

namespace win {
using namespace detail;

// Shows the dialog only if its template asks for it; otherwise the program shows it when ready.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                       LPARAM param) {
    const HWND dlg = createDialog(instance, findDialogTemplate(instance, templateName), parent,
                                  proc, param, false);
    if (!dlg) return 0;
    const DialogState* s = dialogStateOf(dlg);
    if (s && (s->dialogTemplate->style & WS_VISIBLE)) showDialog(dlg);
    return dlg;
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                   LPARAM param) {
    return runModal(instance, findDialogTemplate(instance, templateName), parent, proc, param);
}

HWND BWCCCreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                           LPARAM param) {
    return CreateDialogParam(instance, templateName, parent, proc, param);
}

int BWCCDialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc) {
    return runModal(instance, findDialogTemplate(instance, templateName), parent, proc, 0);
}

int BWCCDialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                       LPARAM param) {
    return runModal(instance, findDialogTemplate(instance, templateName), parent, proc, param);
}

// Only marks the dialog as ended and stores the result. A modal one is destroyed by runModal once
// its loop sees the mark, so the procedure can go on using the window after this call; a modeless
// one stays until the program destroys it.
BOOL EndDialog(HWND dialog, int result) {
    Window* w = findWindow(dialog);
    if (!w || !dialogStateOf(dialog)) return FALSE;
    w->ended = true;
    w->dialogResult = result;
    if (w->modal) PostMessage(dialog, WM_NULL, 0, 0); // wakes the modal loop if it is waiting
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    const HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
    const HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // Leaves an empty string, so a caller that ignores the result does not read old contents.
        if (buffer && maxCount > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(c, buffer, maxCount));
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The signed form takes the low 16 bits: 65535 is shown as -1.
    const std::string text = isSigned ? std::to_string(static_cast<std::int16_t>(value))
                                      : std::to_string(static_cast<unsigned>(value));
    SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first, so every early return reports failure; the returned 0 alone could also be a
    // real value.
    if (translated) *translated = FALSE;
    const HWND c = GetDlgItem(dialog, id);
    if (!c) return 0;
    // One more byte for the terminator; the text is then cut to the length actually copied.
    std::string text(static_cast<std::size_t>(std::max(0, GetWindowTextLength(c))) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowText(c, text.data(), static_cast<int>(text.size()))));
    long value = 0;
    if (!parseInt(text, isSigned != FALSE, &value)) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    const HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

// Clears every control in the id range except checkId, which it checks; a checkId outside the
// range leaves the whole group clear.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (HWND c : childrenOf(dialog)) {
        const int id = GetDlgCtrlID(c);
        if (id >= firstId && id <= lastId) SendMessage(c, BM_SETCHECK, id == checkId ? 1 : 0, 0);
    }
    return TRUE;
}

// TRUE means the message has been dealt with, so the caller must not dispatch it again.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !dialogStateOf(dialog) || !msg->hwnd) return FALSE;
    bool ours = false;
    // Climbs through child windows only, so a separate window owned by the dialog is not taken for
    // part of it.
    for (Window* w = findWindow(msg->hwnd); w; w = isChild(*w) ? findWindow(w->parent) : nullptr)
        if (w->handle == dialog) ours = true;
    if (!ours) return FALSE;
    if (msg->message == WM_KEYDOWN &&
        !(msg->hwnd != dialog && controlWantsKey(msg->hwnd, msg->wParam)) &&
        dialogKey(dialog, msg->wParam, false))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    const DialogState* s = dialogStateOf(dialog);
    if (!s || !rect) return FALSE;
    // Each edge is rounded by itself: with baseX 7, left = 10 gives (70 + 2) / 4 = 18.
    rect->left = mulDiv(rect->left, s->baseX, 4);
    rect->right = mulDiv(rect->right, s->baseX, 4);
    rect->top = mulDiv(rect->top, s->baseY, 8);
    rect->bottom = mulDiv(rect->bottom, s->baseY, 8);
    return TRUE;
}

} // namespace win
