// What the keyboard window's mouse clicks, drags and keys play and send.
#include "keyboard_input.h"
#include "keyboard_keys.h"
#include "keyboard_layout.h"
#include "keyboard_view.h"

#include "kxmidi/midi_output.h"

#include <win/gdi.h>
#include <win/user.h>

#include <cstdint>
#include <cstring>

namespace kxmidi {

namespace {

using namespace keyboard;

constexpr win::WPARAM mkLButton = 0x0001, mkRButton = 0x0002, mkMButton = 0x0010;
constexpr win::LPARAM autoRepeatBit = 0x40000000;
constexpr int drumDialogNoteControl = 115;

win::HMIDIOUT output(const keyWindow_tag* k) {
    return *k->setup.phOut;
}

void send(keyWindow_tag* k, int status, int data1, int data2) {
    midiSend(k->window, output(k), static_cast<unsigned char>(status),
             static_cast<unsigned char>(data1), static_cast<unsigned char>(data2));
}

void send(keyWindow_tag* k, ShortMessage m) {
    send(k, m.status, m.data1, m.data2);
}

int velocity(const keyWindow_tag* k, int channel) {
    return 4 * k->level[0][channel];
}

// Notes beyond 127 at the high octaves are not sent: their note byte would be a status byte.
void keyNoteOn(keyWindow_tag* k, int offset) {
    const int note = noteNumber(offset, k->octave);
    if (note >= 0) send(k, 0x90 + k->selChannel, note, velocity(k, k->selChannel));
}

void keyNoteOff(keyWindow_tag* k, int offset) {
    const int note = noteNumber(offset, k->octave);
    if (note >= 0) send(k, 0x80 + k->selChannel, note, 0);
}

void drumNoteOn(keyWindow_tag* k, int note) {
    send(k, 0x90 + k->drumChannel, note, velocity(k, k->drumChannel));
}

bool master(const keyWindow_tag* k) {
    return k->selChannel == masterChannel;
}

template <typename Draw> void redraw(const KeyboardShared& s, keyWindow_tag* k, Draw draw) {
    const win::HDC dc = win::GetDC(k->window);
    draw(k, dc, s.fieldFont);
    win::ReleaseDC(k->window, dc);
}

void stepProgram(KeyboardShared& s, keyWindow_tag* k, int step) {
    if (master(k)) return;
    const int ch = k->selChannel;
    if (k->soundCard && ch == k->drumChannel) {
        k->programs[ch] = static_cast<short>(clamp(k->programs[ch] + step, 0, kitCount - 1));
        send(k, 0xC0 + ch, kitPrograms[k->programs[ch]], 0);
    } else {
        k->programs[ch] = static_cast<short>(clamp(k->programs[ch] + step, 0, 127));
        send(k, 0xC0 + ch, k->programs[ch], 0);
    }
    redraw(s, k, drawProgramField);
}

void changeChannel(KeyboardShared& s, keyWindow_tag* k, int channel) {
    const int old = k->selChannel;
    k->selChannel = static_cast<short>(channel);
    const win::HDC dc = win::GetDC(k->window);
    drawChannelField(k, dc, s.fieldFont);
    drawProgramField(k, dc, s.fieldFont);
    drawControllerField(k, dc, s.fieldFont);
    win::ReleaseDC(k->window, dc);
    for (int i = 0; i < 3; ++i)
        moveKnob(k, i, k->level[i][old], k->level[i][channel]);
}

void stepController(KeyboardShared& s, keyWindow_tag* k, int step) {
    if (master(k)) return;
    short& sel = k->ctrlSel[k->selChannel];
    sel = static_cast<short>((sel + step + controllerCount) % controllerCount);
    redraw(s, k, drawControllerField);
}

void toggleHold(keyWindow_tag* k) {
    const int ch = k->selChannel;
    short& hold = k->ctrlValue[holdController][ch];
    hold = hold ? 0 : 1;
    send(k, controllerMessage(holdController, ch, hold));
}

void reset(keyWindow_tag* k) {
    if (master(k)) return;
    const int ch = k->selChannel;
    const int c = k->ctrlSel[ch];
    if (c == holdController) return toggleHold(k);
    k->ctrlValue[c][ch] = static_cast<short>(controllerDefaults[c]);
    send(k, controllerMessage(c, ch, k->ctrlValue[c][ch]));
}

void perform(KeyboardShared& s, keyWindow_tag* k, int action) {
    switch (action) {
    case 0:
        return stepProgram(s, k, +1);
    case 1:
        return stepProgram(s, k, -1);
    case 2:
        if (!master(k) && s.heldKeys == 0) changeChannel(s, k, k->selChannel + 1);
        return;
    case 3:
        if (k->selChannel != 0 && s.heldKeys == 0) changeChannel(s, k, k->selChannel - 1);
        return;
    case 4:
        return stepController(s, k, +1);
    case 5:
        return stepController(s, k, -1);
    case 6:
        k->octave = static_cast<short>(clamp(k->octave + 1, 0, 10));
        return;
    case 7:
        k->octave = static_cast<short>(clamp(k->octave - 1, 0, 10));
        return;
    case 8:
        if (k->mode == 0) showKeyMenu(k);
        return;
    case 9:
        return reset(k);
    default:
        return;
    }
}

bool isKey(int code) {
    return code >= hitKey && code < hitKey + keyCount;
}
bool isPad(int code) {
    return code >= hitPad && code < hitPad + 9;
}
bool isSlider(int code) {
    return code >= hitSliderA && code < hitSliderA + 232 && code % 100 < 32;
}
bool isBar(int code) {
    return code >= hitBar + barLow && code <= hitBar + barHigh;
}
bool isRepeating(int code) {
    return code >= hitProgramUp && code <= hitControllerPrevious;
}

int pointX(win::LPARAM lParam) {
    return static_cast<std::int16_t>(win::LOWORD(lParam));
}
int pointY(win::LPARAM lParam) {
    return static_cast<std::int16_t>(win::HIWORD(lParam));
}

// In mode 1 the pads play the note the editor's drum-note dialog shows, if it is open.
void playDialogNote(keyWindow_tag* k) {
    if (!k->hwndDrumDialog) return;
    char title[11] = {};
    win::GetWindowText(k->hwndDrumDialog, title, sizeof title);
    if (std::strncmp(title, "Schlagzeug", 10) != 0) return;
    const int note =
        win::GetDlgItemInt(k->hwndDrumDialog, drumDialogNoteControl, nullptr, win::FALSE);
    drumNoteOn(k, clamp(note, 27, 87));
}

void buttonDown(KeyboardShared& s, keyWindow_tag* k, win::LPARAM lParam) {
    win::SetCapture(k->window);
    const int code = hitTest(pointX(lParam), pointY(lParam));
    s.pressedElement = code;
    if (isRepeating(code)) {
        perform(s, k, code - 6);
        win::SetTimer(k->window, static_cast<win::UINT>(code), 50, nullptr);
        s.repeatDelay = 5;
    } else if (isKey(code)) {
        if (!master(k)) keyNoteOn(k, code - hitKey);
    } else if (isPad(code)) {
        if (k->mode == 0)
            drumNoteOn(k, k->padNote[code - hitPad]);
        else
            playDialogNote(k);
    } else if (isSlider(code)) {
        const int i = code / 100 - 3;
        moveKnob(k, i, k->level[i][k->selChannel], code % 100);
    }
}

// A press lasts while the window holds the capture: a modal box or dialog (a MIDI error, say)
// takes it away, and the press then ends without its release.
bool pressLost(KeyboardShared& s, keyWindow_tag* k) {
    if (win::GetCapture() == k->window) return false;
    if (isRepeating(s.pressedElement))
        win::KillTimer(k->window, static_cast<win::UINT>(s.pressedElement));
    s.pressedElement = 0;
    return true;
}

void barDrag(KeyboardShared& s, keyWindow_tag* k, win::WPARAM keys, win::LPARAM lParam) {
    if (!isBar(s.pressedElement) || pressLost(s, k)) return;
    if (keys != mkLButton && keys != mkRButton && keys != mkMButton) return;
    if (master(k)) return;
    const int ch = k->selChannel;
    const int c = k->ctrlSel[ch];
    if (c == holdController) return;
    const win::DWORD now = win::GetCurrentTime();
    if (now - s.lastDragTime < 50) return;
    s.lastDragTime = now;
    const int v = clamp(k->ctrlValue[c][ch] + (s.pressedElement - hitBar) - pointY(lParam), 0, 127);
    send(k, controllerMessage(c, ch, v));
}

void sliderRelease(keyWindow_tag* k, int p, int b) {
    const int i = p / 100 - 3;
    const int ch = k->selChannel;
    if (isSlider(b) && b / 100 == p / 100) {
        k->level[i][ch] = static_cast<short>(b % 100);
        if (master(k)) {
            const auto m = masterMessage(i, k->level[i][ch]);
            midiSendSX(k->window, output(k), reinterpret_cast<const signed char*>(m.data()),
                       static_cast<win::UINT>(m.size()));
        } else if (i > 0) {
            send(k, 0xB0 + ch, 89 + 2 * i, 4 * k->level[i][ch]);
        }
    }
    moveKnob(k, i, p % 100, k->level[i][ch]);
}

void buttonUp(KeyboardShared& s, keyWindow_tag* k, win::LPARAM lParam) {
    const int b = hitTest(pointX(lParam), pointY(lParam));
    const int p = s.pressedElement;
    if (isKey(p)) {
        if (!master(k)) keyNoteOff(k, p - hitKey);
    } else if (isPad(p)) {
        if (k->mode == 0) send(k, 0x80 + k->drumChannel, k->padNote[p - hitPad], 0);
    } else if (isBar(p)) {
        const int ch = k->selChannel;
        const int c = master(k) ? 0 : k->ctrlSel[ch];
        if (!master(k) && c != holdController) {
            if (isBar(b))
                k->ctrlValue[c][ch] =
                    static_cast<short>(clamp(k->ctrlValue[c][ch] + p - b, 0, 127));
            send(k, controllerMessage(c, ch, k->ctrlValue[c][ch]));
        }
    } else if (isRepeating(p)) {
        win::KillTimer(k->window, static_cast<win::UINT>(p));
    } else if (p >= hitOctaveUp && p <= hitReset) {
        if (b == p) perform(s, k, p - 6);
    } else if (isSlider(p)) {
        sliderRelease(k, p, b);
    }
    s.pressedElement = 0;
    win::ReleaseCapture();
}

void timer(KeyboardShared& s, keyWindow_tag* k, win::WPARAM id) {
    if (!isRepeating(id)) return;
    if (static_cast<int>(id) != s.pressedElement || pressLost(s, k)) {
        win::KillTimer(k->window, static_cast<win::UINT>(id));
        return;
    }
    if (s.repeatDelay > 0) {
        --s.repeatDelay;
        return;
    }
    win::POINT cursor;
    win::GetCursorPos(&cursor);
    win::ScreenToClient(k->window, &cursor);
    if (hitTest(cursor.x, cursor.y) == id) perform(s, k, id - 6);
}

void keyDown(KeyboardShared& s, keyWindow_tag* k, win::WPARAM key, win::LPARAM lParam) {
    const KeyMeaning m = keyMeaning(key);
    switch (m.kind) {
    case KeyKind::None:
        return;
    case KeyKind::Note:
    case KeyKind::Pad:
        if ((lParam & autoRepeatBit) || master(k)) return;
        if (m.kind == KeyKind::Note) {
            keyNoteOn(k, m.value);
            ++s.heldKeys;
        } else {
            drumNoteOn(k, k->padNote[m.value]);
        }
        return;
    case KeyKind::Action:
        if (s.heldKeys == 0) perform(s, k, m.value);
        return;
    case KeyKind::Hold:
        if (s.heldKeys == 0 && !master(k)) toggleHold(k);
        return;
    }
}

void keyUp(KeyboardShared& s, keyWindow_tag* k, win::WPARAM key) {
    if (master(k)) return;
    const KeyMeaning m = keyMeaning(key);
    if (m.kind != KeyKind::Note) return;
    keyNoteOff(k, m.value);
    if (s.heldKeys > 0) --s.heldKeys;
}

} // namespace

bool keyInput(KeyboardShared& s, keyWindow_tag* k, win::UINT message, win::WPARAM wParam,
              win::LPARAM lParam) {
    switch (message) {
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
        buttonDown(s, k, lParam);
        return true;
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP:
    case win::WM_MBUTTONUP:
        buttonUp(s, k, lParam);
        return true;
    case win::WM_MOUSEMOVE:
        barDrag(s, k, wParam, lParam);
        return true;
    case win::WM_TIMER:
        timer(s, k, wParam);
        return true;
    case win::WM_KEYDOWN:
        keyDown(s, k, wParam, lParam);
        return true;
    case win::WM_KEYUP:
        keyUp(s, k, wParam);
        return true;
    default:
        return false;
    }
}

} // namespace kxmidi
