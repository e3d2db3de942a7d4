// The keyboard window: opening, painting, the popup menu, the commands and closing.
#include "keyboard_window.h"

#include "drum_dialog.h"
#include "keyboard_keys.h"
#include "keyboard_layout.h"
#include "library.h"
#include "resources/keyboard_pictures.h"

#include "kxmidi/midi_output.h"

#include <win/bwcc.h>
#include <win/gdi.h>
#include <win/kernel.h>
#include <win/mmsystem.h>
#include <win/user.h>

#if __has_include(<kxdialog/info_box.h>)
#include <kxdialog/info_box.h>
#define KXMIDI_HAVE_INFO_BOX 1
#endif

#include <cstring>
#include <string>

namespace kxmidi {

keyWindow_tag* keyWindows = nullptr;
win::HFONT keyFont = 0;
int heldKeys = 0;
int pressedElement = 0;
int repeatDelay = 0;
win::DWORD lastDragTime = 0;

namespace {

using namespace keyboard;

constexpr win::COLORREF fieldBackground = win::RGB(0, 128, 128);
constexpr win::COLORREF fieldText = win::RGB(0, 0, 128);
constexpr const char* dashes = "----------";
constexpr const char* closeQuestion =
    "Soll Orvial Orgel trotzdem beendet werden?\n\nV o r s i c h t:\n"
    "Dies kann zu Systemfehlern führen !!!";
constexpr const char* copyrightLine = "Copyright © Kelvrix";

struct FontRelease {
    ~FontRelease() {
        if (keyFont) win::DeleteObject(keyFont);
        keyFont = 0;
    }
} fontRelease;

keyWindow_tag* newKeyWindow(int mode, win::HMIDIOUT* phOut, win::HWND hwndDrumDialog) {
    auto* k = new keyWindow_tag{};
    k->setup.phOut = phOut;
    k->mode = static_cast<short>(mode);
    k->octave = 3;
    k->drumChannel = 9;
    k->soundCard = static_cast<short>(mode);
    for (int ch = 0; ch < 16; ++ch) {
        k->level[0][ch] = 25;
        for (int c = 0; c < controllerCount; ++c)
            k->ctrlValue[c][ch] = static_cast<short>(controllerDefaults[c]);
    }
    k->level[0][masterChannel] = 31;
    k->level[1][masterChannel] = 16;
    k->level[2][masterChannel] = 16;
    const short pads[9] = {36, 38, 39, 42, 44, 46, 49, 51, 55};
    std::memcpy(k->padNote, pads, sizeof pads);
    k->hwndDrumDialog = hwndDrumDialog;
    k->nextKey = keyWindows;
    keyWindows = k;
    return k;
}

void removeKeyWindow(keyWindow_tag* k) {
    for (keyWindow_tag** p = &keyWindows; *p; p = &(*p)->nextKey) {
        if (*p == k) {
            *p = k->nextKey;
            delete k;
            return;
        }
    }
}

std::string loadText(win::UINT id) {
    char text[64] = {};
    win::LoadString(libInstance, id, text, sizeof text);
    return text;
}

// Each bitmap is loaded for the one copy and deleted again.
void drawBitmap(win::HDC dc, win::HDC memory, win::UINT id, int x, int y, int width, int height) {
    const win::HBITMAP bitmap = win::LoadBitmap(libInstance, win::MAKEINTRESOURCE(id));
    const win::HGDIOBJ old = win::SelectObject(memory, bitmap);
    win::BitBlt(dc, x, y, width, height, memory, 0, 0, win::SRCCOPY);
    win::SelectObject(memory, old);
    win::DeleteObject(bitmap);
}

// The spaces around the text paint over whatever the field showed before.
void drawField(win::HDC dc, const Rect& r, int x, win::UINT align, const std::string& text) {
    const win::HGDIOBJ oldFont = win::SelectObject(dc, keyFont);
    win::SetBkColor(dc, fieldBackground);
    win::SetTextColor(dc, fieldText);
    win::SetTextAlign(dc, align);
    const win::RECT clip{r.left, r.top, r.right, r.bottom};
    win::ExtTextOut(dc, x, 5, win::ETO_CLIPPED, &clip, text.c_str(),
                    static_cast<win::UINT>(text.size()), nullptr);
    win::SelectObject(dc, oldFont);
}

std::string programText(const keyWindow_tag* k) {
    const int ch = k->selChannel;
    if (ch == masterChannel) return dashes;
    if (ch != k->drumChannel) return loadText(500 + k->programs[ch]);
    if (k->soundCard) return loadText(400 + clamp(k->programs[ch], 0, kitCount - 1));
    return std::to_string(k->programs[ch]);
}

void paint(keyWindow_tag* k) {
    win::PAINTSTRUCT ps;
    const win::HDC dc = win::BeginPaint(k->window, &ps);
    const win::HDC memory = win::CreateCompatibleDC(dc);
    drawBitmap(dc, memory, 500, 0, 0, windowWidth, windowHeight);
    if (k->mode == 0) drawBitmap(dc, memory, 503, padGridX, padGridY, padGridSize, padGridSize);
    for (int i = 0; i < 3; ++i)
        drawBitmap(dc, memory, 501, knobX0 + knobStep * i, knobBase - k->level[i][k->selChannel],
                   knobWidth, knobHeight);
    drawProgramField(k, dc);
    drawChannelField(k, dc);
    drawControllerField(k, dc);
    win::DeleteDC(memory);
    win::EndPaint(k->window, &ps);
}

void startMove(keyWindow_tag* k) {
    win::RECT r;
    win::GetWindowRect(k->window, &r);
    win::PostMessage(k->window, win::WM_KEYDOWN, win::VK_SPACE, 0x390001);
    win::SendMessage(k->window, win::WM_SYSCOMMAND, win::SC_MOVE,
                     win::MAKELPARAM(static_cast<win::WORD>((r.left + r.right) / 2),
                                     static_cast<win::WORD>((r.top + r.bottom) / 2)));
    // The Space is meant for the move loop. Where the platform has none it would still be
    // waiting when the move returns, and toggle Halten: take it back.
    win::MSG msg;
    if (win::PeekMessage(&msg, k->window, win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_NOREMOVE) &&
        msg.wParam == win::VK_SPACE && msg.lParam == 0x390001)
        win::PeekMessage(&msg, k->window, win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_REMOVE);
}

void showInfo(keyWindow_tag* k) {
#ifdef KXMIDI_HAVE_INFO_BOX
    dlgInfo(win::GetClassWord(k->window, win::GCW_HICON), "Orvial Orgel", "Version 1.0",
            copyrightLine);
#else
    (void)k; // the info box of KXDIALOG is not built yet
    (void)copyrightLine;
#endif
}

void command(keyWindow_tag* k, win::WPARAM id, win::LPARAM lParam) {
    switch (id) {
    case 100:
        k->hwndDrumDialog = win::LOWORD(lParam);
        break;
    case 101:
        startMove(k);
        break;
    case 102:
        win::PostMessage(k->window, win::WM_CLOSE, 0, 0);
        break;
    case 103:
        k->setup.flags = MSF_DIALOG + MSF_OUTONLY;
        k->soundCard = midiSetup(k->window, &k->setup) != 0 ? 1 : 0;
        break;
    case 104:
        win::BWCCDialogBox(libInstance, win::MAKEINTRESOURCE(drumDialog), k->window, DRUMPROC);
        break;
    case 105:
        showInfo(k);
        break;
    default:
        break;
    }
}

// True when the window went; false when it stays because the user would not risk it.
bool close(keyWindow_tag* k) {
    if (k->mode == 0 && *k->setup.phOut) {
        const win::MMRESULT error = win::midiOutClose(*k->setup.phOut);
        if (error) {
            midiError(k->window, error);
            if (win::BWCCMessageBox(k->window, closeQuestion, "Warnung ignorieren",
                                    win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
                return false;
        } else {
            *k->setup.phOut = 0;
        }
    }
    const int mode = k->mode;
    win::DestroyWindow(k->window);
    if (mode == 0) win::PostQuitMessage(0);
    removeKeyWindow(k);
    return true;
}

} // namespace

keyWindow_tag* findKeyWindow(win::HWND window) {
    for (keyWindow_tag* k = keyWindows; k; k = k->nextKey)
        if (k->window == window) return k;
    return nullptr;
}

std::string channelFieldText(const keyWindow_tag* k) {
    const std::string text =
        k->selChannel == masterChannel ? "M" : std::to_string(k->selChannel + 1);
    return "      " + text;
}

std::string programFieldText(const keyWindow_tag* k) {
    return std::string(19, ' ') + programText(k) + std::string(15, ' ');
}

std::string controllerFieldText(const keyWindow_tag* k) {
    const std::string text =
        k->selChannel == masterChannel ? dashes : loadText(200 + k->ctrlSel[k->selChannel]);
    return std::string(19, ' ') + text + std::string(15, ' ');
}

void drawChannelField(keyWindow_tag* k, win::HDC dc) {
    drawField(dc, channelField, 95, win::TA_RIGHT, channelFieldText(k));
}

void drawProgramField(keyWindow_tag* k, win::HDC dc) {
    drawField(dc, programField, 191, win::TA_CENTER, programFieldText(k));
}

void drawControllerField(keyWindow_tag* k, win::HDC dc) {
    drawField(dc, controllerField, 333, win::TA_CENTER, controllerFieldText(k));
}

void moveKnob(keyWindow_tag* k, int slider, int from, int to) {
    const win::HDC dc = win::GetDC(k->window);
    const win::HDC memory = win::CreateCompatibleDC(dc);
    const int x = knobX0 + knobStep * slider;
    drawBitmap(dc, memory, 502, x, knobBase - from, knobWidth, knobHeight);
    drawBitmap(dc, memory, 501, x, knobBase - to, knobWidth, knobHeight);
    win::DeleteDC(memory);
    win::ReleaseDC(k->window, dc);
}

void showKeyMenu(keyWindow_tag* k) {
    const win::HMENU menu = win::CreatePopupMenu();
    win::AppendMenu(menu, win::MF_STRING, 105, "Info");
    win::AppendMenu(menu, win::MF_STRING, 101, "Bewegen");
    win::AppendMenu(menu, win::MF_STRING, 102, "Beenden");
    win::AppendMenu(menu, win::MF_SEPARATOR, 0, nullptr);
    win::AppendMenu(menu, win::MF_STRING, 103, "Midi-Set-Up");
    win::AppendMenu(menu, win::MF_STRING, 104, "Schlagzeug");
    win::POINT origin{0, 0};
    win::ClientToScreen(k->window, &origin);
    win::TrackPopupMenu(menu, win::TPM_LEFTBUTTON, origin.x, origin.y, 0, k->window, nullptr);
    win::DestroyMenu(menu);
}

void prepareKeyboard() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    registerKeyboardPictures(libInstance);
    win::LOGFONT lf;
    lf.lfHeight = 18;
    lf.lfWidth = 7;
    lf.lfWeight = 400;
    lf.lfPitchAndFamily = win::FIXED_PITCH;
    std::strcpy(lf.lfFaceName, "Arial");
    keyFont = win::CreateFontIndirect(&lf);
}

} // namespace kxmidi

using namespace kxmidi;

extern "C" win::UINT keyMain(win::HWND hwndParent, win::tagRECT rect, int mode,
                             win::HMIDIOUT* phOut, win::HWND hwndDrumDialog) {
    prepareKeyboard();
    keyWindow_tag* k = newKeyWindow(mode, phOut, hwndDrumDialog);
    heldKeys = 0;

    win::WNDCLASS wc;
    wc.lpfnWndProc = KEYPROC;
    wc.hInstance = libInstance;
    wc.hCursor = win::LoadCursor(libInstance, win::MAKEINTRESOURCE(100));
    const char* className = mode == 1 ? "OrvialKey" : "KXKeyboard";
    wc.lpszClassName = className;
    if (mode != 1) wc.hIcon = win::LoadIcon(libInstance, win::MAKEINTRESOURCE(100));
    win::RegisterClass(&wc); // already there from an earlier window: that one serves

    if (mode == 1) {
        k->window = win::CreateWindow(className, "Orvial Set-Up Orgel", win::WS_POPUP, rect.left,
                                      rect.top, keyboard::windowWidth, keyboard::windowHeight,
                                      hwndParent, 0, libInstance, nullptr);
    } else {
        const int x = win::GetSystemMetrics(win::SM_CXSCREEN) / 2 - 250;
        const int y = win::GetSystemMetrics(win::SM_CYSCREEN) / 2 - 34;
        k->window =
            win::CreateWindow(className, "Orvial Orgel", win::WS_POPUP, x, y, keyboard::windowWidth,
                              keyboard::windowHeight, 0, 0, libInstance, nullptr);
    }
    win::ShowWindow(k->window, win::SW_SHOW);

    if (*phOut == 0) {
        // The automatic opening answers nonzero only for the VAV-10 itself.
        k->setup.flags = MSF_OUTONLY;
        k->soundCard = midiSetup(k->window, &k->setup) != 0 ? 1 : 0;
    }
    if (mode == 1) return k->window;

    win::MSG msg;
    while (win::GetMessage(&msg, 0, 0, 0)) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    return msg.wParam;
}

extern "C" win::LRESULT KEYPROC(win::HWND window, win::UINT message, win::WPARAM wParam,
                                win::LPARAM lParam) {
    keyWindow_tag* k = findKeyWindow(window);
    if (!k) return win::DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case win::WM_PAINT:
        paint(k);
        return 0;
    case win::WM_ACTIVATE:
        heldKeys = 0;
        break;
    case win::WM_CLOSE:
        close(k);
        return 0;
    case win::WM_COMMAND:
        command(k, wParam, lParam);
        return 0;
    default:
        if (keyInput(k, message, wParam, lParam)) return 0;
        break;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}
