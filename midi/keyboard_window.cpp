// The keyboard window: opening, its commands and closing, and the records of the open windows.
#include "drum_dialog.h"
#include "keyboard_input.h"
#include "keyboard_keys.h"
#include "keyboard_layout.h"
#include "keyboard_state.h"
#include "keyboard_view.h"
#include "library.h"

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

namespace {

using namespace keyboard;

constexpr const char* closeQuestion =
    "Soll Orvial Orgel trotzdem beendet werden?\n\nV o r s i c h t:\n"
    "Dies kann zu Systemfehlern führen !!!";
constexpr const char* copyrightLine = "Copyright © Kelvrix";

// Every keyboard window's record, newest first, and what they all share.
keyWindow_tag* keyWindows = nullptr;
KeyboardShared shared;

struct FontRelease {
    ~FontRelease() {
        if (shared.fieldFont) win::DeleteObject(shared.fieldFont);
        shared.fieldFont = 0;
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
        win::BWCCDialogBoxParam(libInstance, win::MAKEINTRESOURCE(drumDialog), k->window, DRUMPROC,
                                reinterpret_cast<win::LPARAM>(k));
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

keyWindow_tag* findKeyWindow(win::HWND window) {
    for (keyWindow_tag* k = keyWindows; k; k = k->nextKey)
        if (k->window == window) return k;
    return nullptr;
}

} // namespace

} // namespace kxmidi

using namespace kxmidi;

extern "C" win::UINT keyMain(win::HWND hwndParent, win::tagRECT rect, int mode,
                             win::HMIDIOUT* phOut, win::HWND hwndDrumDialog) {
    prepareKeyboard(shared);
    keyWindow_tag* k = newKeyWindow(mode, phOut, hwndDrumDialog);
    shared.heldKeys = 0;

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
        // Stand-alone, the window opens its own output right after it is shown: the devices are
        // listed on a thread meanwhile, and the window is drawn while the opening waits for the
        // list (nothing ends the program between here and that count).
        if (*phOut == 0) win::midiOutLookAhead();
    }
    win::ShowWindow(k->window, win::SW_SHOW);
    if (mode != 1) win::UpdateWindow(k->window);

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
        paintKeyboard(k, shared.fieldFont);
        return 0;
    case win::WM_ACTIVATE:
        shared.heldKeys = 0;
        break;
    case win::WM_CLOSE:
        close(k);
        return 0;
    case win::WM_COMMAND:
        command(k, wParam, lParam);
        return 0;
    default:
        if (keyInput(shared, k, message, wParam, lParam)) return 0;
        break;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}
