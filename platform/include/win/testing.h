// The testing part: a user's hands for tests, and recorders for what the program shows and sends.
#pragma once

#include "win/mmsystem.h"
#include "win/types.h"

#include <functional>
#include <string>
#include <vector>

namespace win::testing {

// --- message boxes ---------------------------------------------------------------------------
struct ShownBox {
    HWND owner = 0;
    std::string text;
    std::string caption;
    UINT style = 0;
    int answer = 0;
    bool expected = true; // false when no answer was waiting for it
};

// While a BoxScript lives, every message box is answered from its queue and recorded instead of
// shown. A box that finds the queue empty is recorded as unexpected and answered IDCANCEL (IDOK
// for an OK-only box).
class BoxScript {
  public:
    BoxScript();
    ~BoxScript();
    BoxScript(const BoxScript&) = delete;
    BoxScript& operator=(const BoxScript&) = delete;

    void answer(int reply);                     // queue one answer
    const std::vector<ShownBox>& shown() const; // every box so far, in order
    std::vector<ShownBox> unexpected() const;   // the boxes no answer was waiting for
    int pending() const;                        // answers not used yet
    void clear();
};

// --- modal dialogs ---------------------------------------------------------------------------
// While a DialogScript lives, a modal dialog's loop never waits: whenever it has nothing left to
// do (first right after WM_INITDIALOG, with the dialog shown) it runs the next step with the
// dialog's window handle. A step drives the controls and usually ends the dialog; one that leaves
// it open lets the next step go on with the same dialog. A modal dialog that finds no step waiting
// ends itself with IDCANCEL (its procedure is not asked) and is recorded as unexpected. Nested
// modal dialogs take the steps in the order they need them.
class DialogScript {
  public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void then(std::function<void(HWND dialog)> step);
    int unexpected() const;
    int pending() const;
};

// The innermost modal dialog whose loop is running, 0 when none.
HWND modalDialog();

// --- pop-up menus ---------------------------------------------------------------------------
struct ShownMenuItem {
    UINT flags = 0; // MF_STRING, MF_SEPARATOR or MF_POPUP
    UINT command = 0;
    std::string text;
    std::vector<ShownMenuItem> submenu; // the items of an MF_POPUP item
};

// While a MenuScript lives, TrackPopupMenu shows nothing: it records the menu and picks the
// next queued command, which reaches the owner as a posted WM_COMMAND. With no command waiting
// the menu is dismissed (nothing picked).
class MenuScript {
  public:
    MenuScript();
    ~MenuScript();
    MenuScript(const MenuScript&) = delete;
    MenuScript& operator=(const MenuScript&) = delete;

    void choose(UINT command);
    const std::vector<std::vector<ShownMenuItem>>& shown() const; // each tracked menu's items
    int pending() const;
};

// --- a user's hands --------------------------------------------------------------------------
void typeText(HWND control, const std::string& text); // replaces the text as typing would
void click(HWND control);                             // a button, check box or radio button
void chooseItem(HWND listOrCombo, int index);         // a user's selection, with notification
void clickSpin(HWND scrollBar, bool up);              // one of the arrows: line up or down, end
void doubleClickItem(HWND list, int index);
void keyDown(HWND hwnd, UINT virtualKey);
// A key pressed and released on the screen: the toolkit gives it to the widget with the focus (an
// open list's popup, say), shortcut check first, as a real keyboard does. Enter, Escape, Tab and
// the arrow keys, and the other keys by their toolkit key (Alt alone, Delete).
void pressKey(UINT virtualKey);
// A letter or digit pressed while Alt is held, on the widget with the focus: Alt down, the key
// down and up with Alt, Alt up.
void pressAltKey(UINT virtualKey);
void keyUp(HWND hwnd, UINT virtualKey);
// A key held until the desktop has repeated it repeats times, then let go: the toolkit's own key
// events (press, auto-repeated release and press pairs, release) sent to the window's widget.
void holdKey(HWND hwnd, UINT virtualKey, int repeats);
void mouseDown(HWND hwnd, int x, int y, int button = 0); // 0 left, 1 right, 2 middle
void mouseMove(HWND hwnd, int x, int y);
void mouseUp(HWND hwnd, int x, int y, int button = 0);
// From placeCursor until releaseCursor, GetCursorPos (and the point of each message queued
// meanwhile) gives this screen point instead of where the real cursor is.
void placeCursor(int screenX, int screenY);
void releaseCursor();
// Runs the message loop until no message is queued and no event is pending.
void pumpMessages();
bool saveScreenshot(HWND hwnd, const std::string& pngPath);
// The window as it is drawn now, pixel by pixel in its own coordinates.
struct Shown {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels; // row by row
    COLORREF at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height
                   ? 0xFFFFFFFF
                   : pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)];
    }
};
Shown shownPixels(HWND hwnd);
// Width of the icon the desktop is given for a top-level window, 0 when it has none.
int shownIconWidth(HWND hwnd);

// --- MIDI ------------------------------------------------------------------------------------
struct FakeMidiDevice {
    std::string name;
    MMRESULT openError = MMSYSERR_NOERROR;
    MMRESULT closeError = MMSYSERR_NOERROR;
    bool capsFail = false;
};

// Every member has an initialiser, so that a test may name only the devices it needs
// (FakeMidi midi({{{"Karte"}}})) without gcc's missing-initialiser warning.
struct FakeMidiSetup {
    std::vector<FakeMidiDevice> outputs{};
    std::vector<FakeMidiDevice> inputs{};
    bool mapperAvailable = true; // MIDI_MAPPER opens and has caps
    MMRESULT mapperOpenError = MMSYSERR_NOERROR;
    bool mapperConnected = true; // what midiOutGetVirtualPort answers for the mapper
    int stillPlayingAnswers = 0; // how often each UnprepareHeader answers STILLPLAYING
    MMRESULT unprepareFinalAnswer = MMSYSERR_NOERROR;
    MMRESULT shortMsgError = MMSYSERR_NOERROR;
    MMRESULT prepareError = MMSYSERR_NOERROR;
    MMRESULT longMsgError = MMSYSERR_NOERROR;
    MMRESULT getIdError = MMSYSERR_NOERROR;
    // What the device answers to a System Exclusive block sent to one of its outputs: each
    // message arrives at every open input of the fake, as a module answers on its MIDI out.
    std::function<std::vector<std::vector<BYTE>>(const std::vector<BYTE>& sent)> replies{};
};

struct MidiCall {
    std::string call; // "open", "close", "short", "prepare", "long", "unprepare", ...
    UINT device = 0;  // the device id the call concerns (MIDI_MAPPER for the mapper)
    bool input = false;
    std::vector<BYTE> bytes; // what the call sent
    MMRESULT result = 0;
};

// While a FakeMidi lives, the MIDI functions use its device table instead of the ports.
class FakeMidi {
  public:
    explicit FakeMidi(FakeMidiSetup setup = {});
    ~FakeMidi();
    FakeMidi(const FakeMidi&) = delete;
    FakeMidi& operator=(const FakeMidi&) = delete;

    FakeMidiSetup& setup();
    const std::vector<MidiCall>& calls() const;
    std::vector<BYTE> sentBytes() const; // every byte of "short" and "long" calls, in order
    int openHandles() const;
    int preparedHeaders() const;
    void clear();
    // A message arrives at every open handle of input device deviceId.
    void arrive(UINT deviceId, const std::vector<BYTE>& message);
};

// --- program starts ------------------------------------------------------------------------
// While an ExecScript lives, WinExec starts nothing: it records each command line and gives the
// next queued result, or 33 (started) when none is queued.
class ExecScript {
  public:
    ExecScript();
    ~ExecScript();
    ExecScript(const ExecScript&) = delete;
    ExecScript& operator=(const ExecScript&) = delete;

    void answer(UINT result);
    const std::vector<std::string>& commands() const; // every command line, in order
};

// --- global memory ---------------------------------------------------------------------------
void failNextGlobalAllocs(int count); // the next count GlobalAlloc calls give 0
int liveGlobalBlocks();

} // namespace win::testing
