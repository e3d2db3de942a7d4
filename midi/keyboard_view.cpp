// The keyboard window's picture, its three text fields, the slider knobs and the pop-up menu.
#include "keyboard_view.h"

#include "keyboard_keys.h"
#include "keyboard_layout.h"
#include "library.h"
#include "resources/keyboard_pictures.h"
#include "resources/strings.h"

#include <win/gdi.h>
#include <win/user.h>

#include <cstring>
#include <string>

namespace kxmidi {

namespace {

using namespace keyboard;

constexpr win::COLORREF fieldBackground = win::RGB(0, 128, 128);
constexpr win::COLORREF fieldText = win::RGB(0, 0, 128);
constexpr const char* dashes = "----------";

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
void drawField(win::HDC dc, win::HFONT font, const Rect& r, int x, win::UINT align,
               const std::string& text) {
    const win::HGDIOBJ oldFont = win::SelectObject(dc, font);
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

} // namespace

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

void paintKeyboard(keyWindow_tag* k, win::HFONT fieldFont) {
    win::PAINTSTRUCT ps;
    const win::HDC dc = win::BeginPaint(k->window, &ps);
    const win::HDC memory = win::CreateCompatibleDC(dc);
    drawBitmap(dc, memory, 500, 0, 0, windowWidth, windowHeight);
    if (k->mode == 0) drawBitmap(dc, memory, 503, padGridX, padGridY, padGridSize, padGridSize);
    for (int i = 0; i < 3; ++i)
        drawBitmap(dc, memory, 501, knobX0 + knobStep * i, knobBase - k->level[i][k->selChannel],
                   knobWidth, knobHeight);
    drawProgramField(k, dc, fieldFont);
    drawChannelField(k, dc, fieldFont);
    drawControllerField(k, dc, fieldFont);
    win::DeleteDC(memory);
    win::EndPaint(k->window, &ps);
}

void drawChannelField(keyWindow_tag* k, win::HDC dc, win::HFONT fieldFont) {
    drawField(dc, fieldFont, channelField, 95, win::TA_RIGHT, channelFieldText(k));
}

void drawProgramField(keyWindow_tag* k, win::HDC dc, win::HFONT fieldFont) {
    drawField(dc, fieldFont, programField, 191, win::TA_CENTER, programFieldText(k));
}

void drawControllerField(keyWindow_tag* k, win::HDC dc, win::HFONT fieldFont) {
    drawField(dc, fieldFont, controllerField, 333, win::TA_CENTER, controllerFieldText(k));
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
    win::AppendMenu(menu, win::MF_STRING, 105, menuInfo);
    win::AppendMenu(menu, win::MF_STRING, 101, menuMove);
    win::AppendMenu(menu, win::MF_STRING, 102, menuQuit);
    win::AppendMenu(menu, win::MF_SEPARATOR, 0, nullptr);
    win::AppendMenu(menu, win::MF_STRING, 103, menuMidiSetup);
    win::AppendMenu(menu, win::MF_STRING, 104, menuDrums);
    win::POINT origin{0, 0};
    win::ClientToScreen(k->window, &origin);
    win::TrackPopupMenu(menu, win::TPM_LEFTBUTTON, origin.x, origin.y, 0, k->window, nullptr);
    win::DestroyMenu(menu);
}

void prepareKeyboard(KeyboardShared& shared) {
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
    shared.fieldFont = win::CreateFontIndirect(&lf);
}

} // namespace kxmidi
