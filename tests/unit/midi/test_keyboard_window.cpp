// The keyboard window driven as a user drives it, checked by the MIDI bytes it sends.
#include "keyboard_view.h"
#include "scratch_folder.h"

#include <kxmidi/keyboard.h>

#include <win/gdi.h>
#include <win/kernel.h>
#include <win/mmsystem.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<win::BYTE>;
const std::string card = "Roland Audio Producer VAV-10";

// Points on the elements of the window.
struct At {
    int x, y;
};
constexpr At lowC{66, 60}, cSharp{73, 40}, gapEF{103, 40}, highC{400, 60}, gSharp{137, 40},
    keyG{130, 60};
constexpr At programUp{200, 8}, programDown{200, 18}, channelUp{90, 8}, channelDown{90, 18},
    controllerNext{330, 8}, controllerPrevious{330, 18}, octaveUp{405, 12}, octaveDown{60, 12},
    resetBox{484, 9}, labels{20, 10}, nowhere{0, 0};
At pad(int p) {
    return {425 + 17 * (p % 3), 17 + 17 * (p / 3)};
}
At slider(int i, int position) {
    return {11 + 17 * i, 60 - position};
}
At bar(int y) {
    return {484, y};
}

void press(win::HWND w, At a) {
    win::testing::mouseDown(w, a.x, a.y);
}
void release(win::HWND w, At a) {
    win::testing::mouseUp(w, a.x, a.y);
}
void click(win::HWND w, At a, int times = 1) {
    for (int i = 0; i < times; ++i) {
        press(w, a);
        release(w, a);
    }
}
// A drag with the left button held, as the toolkit reports it.
void drag(win::HWND w, At a) {
    win::PostMessage(w, win::WM_MOUSEMOVE, 0x0001, win::MAKELPARAM(a.x, a.y));
    win::testing::pumpMessages();
}
void key(win::HWND w, win::UINT vk) {
    win::testing::keyDown(w, vk);
    win::testing::keyUp(w, vk);
}

// Runs the message loop for up to ms milliseconds, less once done() holds.
void pumpFor(int ms, const std::function<bool()>& done = {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        win::testing::pumpMessages();
        if (done && done()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

win::LRESULT helperProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
// One-shot steps of the owner's timers: 1 starts the stand-alone window's steps, 2 acts inside
// a nested loop, safetyTimer ends whatever still runs.
std::map<win::UINT, std::function<void()>> helperSteps;
constexpr win::UINT safetyTimer = 9;
bool timedOut = false;

win::LRESULT helperProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_TIMER && wParam == safetyTimer) {
        timedOut = true;
        if (const win::HWND box = win::FindWindow("KXInfo", nullptr)) {
            win::SendMessage(box, win::WM_CLOSE, 0, 0);
        } else if (const win::HWND kb = win::FindWindow("KXKeyboard", nullptr)) {
            win::SendMessage(kb, win::WM_CLOSE, 0, 0);
        } else {
            win::KillTimer(hwnd, safetyTimer);
            win::PostQuitMessage(0);
        }
        return 0;
    }
    if (message == win::WM_TIMER) {
        win::KillTimer(hwnd, static_cast<win::UINT>(wParam));
        const auto step = helperSteps.find(static_cast<win::UINT>(wParam));
        if (step != helperSteps.end()) {
            const std::function<void()> run = std::move(step->second);
            helperSteps.erase(step);
            if (run) run();
        }
        return 0;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        win::WNDCLASS wc;
        wc.lpfnWndProc = helperProc;
        wc.lpszClassName = "KeyboardTestOwner";
        win::RegisterClass(&wc);
        owner = win::CreateWindow("KeyboardTestOwner", "Orvial Set-Up",
                                  win::WS_OVERLAPPED | win::WS_CAPTION, 0, 0, 300, 200, 0, 0, 0,
                                  nullptr);
    }
    void TearDown() override {
        win::testing::releaseCursor();
        helperSteps.clear();
        if (keyboard && win::IsWindow(keyboard)) win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
        EXPECT_FALSE(win::IsWindow(keyboard));
        if (hOut) win::midiOutClose(hOut);
        win::DestroyWindow(owner);
        EXPECT_TRUE(boxes.unexpected().empty()) << "a message box nobody expected";
    }

    // Attached to an output the caller opened, as the setup editor does.
    void openAttached(win::HWND drumDialog = 0) {
        midi.setup().outputs.push_back({card});
        ASSERT_EQ(win::midiOutOpen(&hOut, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
        midi.clear();
        keyboard = keyMain(owner, win::RECT{40, 300, 0, 0}, 1, &hOut, drumDialog);
        ASSERT_TRUE(win::IsWindow(keyboard));
        win::testing::pumpMessages();
    }

    // Runs the stand-alone window; steps gets its handle once its loop runs.
    win::UINT runStandAlone(std::function<void(win::HWND)> steps) {
        helperSteps[1] = [this, steps] {
            keyboard = win::FindWindow("KXKeyboard", "Orvial Orgel");
            steps(keyboard);
        };
        timedOut = false;
        win::SetTimer(owner, 1, 10, nullptr);
        win::SetTimer(owner, safetyTimer, 5000, nullptr); // a step that hangs must not
        const win::UINT result = keyMain(0, win::RECT{}, 0, &hOut, 0);
        win::KillTimer(owner, safetyTimer);
        EXPECT_FALSE(timedOut) << "the window had to be closed by the safety timer";
        return result;
    }

    // Puts the cursor on a point of the keyboard window, as the timer's hit test reads it.
    void placeCursorOn(At a) {
        win::POINT p{a.x, a.y};
        win::ClientToScreen(keyboard, &p);
        win::testing::placeCursor(p.x, p.y);
    }
    // The window's own auto-repeat timer ticks, given by the test one by one.
    void tick(win::UINT id, int times = 1) {
        for (int i = 0; i < times; ++i) {
            win::PostMessage(keyboard, win::WM_TIMER, id, 0);
            win::testing::pumpMessages();
        }
    }

    std::vector<std::string> callNames() const {
        std::vector<std::string> out;
        for (const auto& c : midi.calls())
            out.push_back(c.call);
        return out;
    }

    win::testing::FakeMidi midi;
    win::testing::BoxScript boxes;
    win::HMIDIOUT hOut = 0;
    win::HWND owner = 0;
    win::HWND keyboard = 0;
};

TEST_F(KeyboardTest, piano_keys_play_on_the_selected_channel_with_the_sliders_velocity) {
    openAttached();
    click(keyboard, lowC);
    click(keyboard, cSharp);
    click(keyboard, gapEF); // between the black keys: the white key E below
    click(keyboard, highC);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x90, 36, 100, 0x80, 36, 0, 0x90, 37, 100, 0x80, 37, 0,
                                       0x90, 40, 100, 0x80, 40, 0, 0x90, 72, 100, 0x80, 72, 0}));
    // slider A at the bottom: notes go out with velocity 0; sliding A itself sends nothing
    midi.clear();
    click(keyboard, slider(0, 0));
    EXPECT_TRUE(midi.sentBytes().empty());
    press(keyboard, lowC);
    release(keyboard, highC); // the note of the press is released
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x90, 36, 0, 0x80, 36, 0}));
}

TEST_F(KeyboardTest, octave_arrows_stop_at_0_and_10_and_no_note_goes_above_127) {
    openAttached();
    click(keyboard, octaveDown, 4);
    click(keyboard, lowC);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x90, 0, 100, 0x80, 0, 0}));
    midi.clear();
    click(keyboard, octaveUp, 11);
    click(keyboard, keyG);   // 7 + 120 = 127
    click(keyboard, gSharp); // 128: nothing
    click(keyboard, highC);
    key(keyboard, 'Z'); // offset 26
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x90, 127, 100, 0x80, 127, 0}));
    // a press off an arrow's release does not count
    midi.clear();
    press(keyboard, octaveDown);
    release(keyboard, nowhere);
    click(keyboard, keyG);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x90, 127, 100, 0x80, 127, 0}));
}

TEST_F(KeyboardTest, program_changes_and_the_drum_kits_of_the_card) {
    openAttached();
    click(keyboard, programUp, 2);
    click(keyboard, programDown, 3);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0xC0, 1, 0xC0, 2, 0xC0, 1, 0xC0, 0, 0xC0, 0}));
    midi.clear();
    click(keyboard, channelUp, 9); // channel 10, the drums
    EXPECT_TRUE(midi.sentBytes().empty());
    click(keyboard, programUp, 6); // kit 5 "Orchester" stays and is sent again
    click(keyboard, programDown);
    EXPECT_EQ(midi.sentBytes(),
              (Bytes{0xC9, 16, 0xC9, 24, 0xC9, 25, 0xC9, 40, 0xC9, 48, 0xC9, 48, 0xC9, 40}));
}

TEST_F(KeyboardTest, a_held_note_key_blocks_channel_changes_but_not_the_octave) {
    openAttached();
    win::testing::keyDown(keyboard, 'C'); // offset 5
    click(keyboard, channelUp);
    win::testing::keyDown(keyboard, win::VK_UP);
    win::testing::keyDown(keyboard, win::VK_PRIOR); // program up: blocked too
    click(keyboard, octaveUp);
    win::testing::keyUp(keyboard, 'C'); // off at the new octave
    click(keyboard, programUp);         // still channel 1
    key(keyboard, win::VK_UP);
    click(keyboard, programUp); // channel 2 now
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x90, 41, 100, 0x80, 53, 0, 0xC0, 1, 0xC1, 1}));
    // an auto-repeated note key plays once
    midi.clear();
    win::testing::keyDown(keyboard, 'Y');
    win::PostMessage(keyboard, win::WM_KEYDOWN, 'Y', 0x40000001);
    win::testing::pumpMessages();
    win::testing::keyUp(keyboard, 'Y');
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x91, 50, 100, 0x81, 50, 0}));
}

// Held on a desktop, a key comes as the toolkit's press, then repeated presses, then one release.
TEST_F(KeyboardTest, keys_held_under_the_desktops_auto_repeat) {
    openAttached();
    win::testing::holdKey(keyboard, 'Y', 10);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x90, 38, 100, 0x80, 38, 0})) << "one note, once";
    midi.clear();
    win::testing::holdKey(keyboard, win::VK_F1, 5);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x99, 36, 100})) << "one pad note";
    midi.clear();
    // No note key is counted as held any more, and the channel key acts on every repeat:
    // channel 1 + 3 = channel 4.
    win::testing::holdKey(keyboard, win::VK_UP, 2);
    click(keyboard, programUp);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0xC3, 1}));
}

TEST_F(KeyboardTest, function_keys_play_the_pads_and_space_toggles_halten) {
    openAttached();
    key(keyboard, win::VK_F1);
    key(keyboard, win::VK_F9);
    key(keyboard, win::VK_SPACE);
    key(keyboard, win::VK_SPACE);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0x99, 36, 100, 0x99, 55, 100, 0xB0, 64, 64, 0xB0, 64, 0}));
}

TEST_F(KeyboardTest, the_controller_bar_sends_relative_to_the_stored_value) {
    openAttached();
    click(keyboard, controllerNext, 3);                         // Volume, 100
    std::this_thread::sleep_for(std::chrono::milliseconds(60)); // since the last drag anywhere
    press(keyboard, bar(40));
    drag(keyboard, bar(30));
    drag(keyboard, bar(20)); // within 50 ms of the last one: not sent
    release(keyboard, bar(30));
    EXPECT_EQ(midi.sentBytes(), (Bytes{0xB0, 7, 110, 0xB0, 7, 110}));
    midi.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    press(keyboard, bar(40));
    drag(keyboard, bar(10)); // 110 + 30, clamped
    win::PostMessage(keyboard, win::WM_MOUSEMOVE, 0x0001 | 0x0004, win::MAKELPARAM(484, 50));
    win::testing::pumpMessages(); // with Shift: no drag
    release(keyboard, nowhere);   // off the bar: the stored value again
    EXPECT_EQ(midi.sentBytes(), (Bytes{0xB0, 7, 127, 0xB0, 7, 110}));
    // the reset box puts Volume back to 100
    midi.clear();
    click(keyboard, resetBox);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0xB0, 7, 100}));
}

TEST_F(KeyboardTest, sliders_send_reverb_and_chorus_on_a_channel_and_sysex_on_master) {
    openAttached();
    click(keyboard, slider(1, 20));
    click(keyboard, slider(2, 30));
    press(keyboard, slider(1, 5));
    release(keyboard, slider(2, 5)); // released on another slider: nothing
    EXPECT_EQ(midi.sentBytes(), (Bytes{0xB0, 91, 80, 0xB0, 93, 120}));

    midi.clear();
    click(keyboard, channelUp, 16); // master
    click(keyboard, slider(0, 31));
    click(keyboard, slider(1, 16));
    click(keyboard, slider(2, 0));
    EXPECT_EQ(midi.sentBytes(),
              (Bytes{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x04, 0x7C, 0x40, 0xF7,
                     0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x01, 0x40, 0x3F, 0xF7,
                     0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x05, 0x00, 0x7B, 0xF7}));

    // on master nothing else plays (and the attached window's pads need the drum dialog)
    midi.clear();
    click(keyboard, lowC);
    click(keyboard, programUp);
    click(keyboard, controllerNext);
    click(keyboard, resetBox);
    press(keyboard, bar(40));
    drag(keyboard, bar(20));
    release(keyboard, bar(20));
    key(keyboard, 'C');
    key(keyboard, 113);
    key(keyboard, win::VK_SPACE);
    click(keyboard, channelUp);
    EXPECT_TRUE(midi.sentBytes().empty());
}

TEST_F(KeyboardTest, pads_of_the_attached_window_play_the_drum_dialogs_note) {
    win::HWND dialog =
        win::CreateWindow("KeyboardTestOwner", "Schlagzeug-Note",
                          win::WS_OVERLAPPED | win::WS_CAPTION, 0, 0, 200, 100, 0, 0, 0, nullptr);
    win::HWND note = win::CreateWindow("EDIT", "50", win::WS_CHILD | win::WS_VISIBLE, 5, 5, 40, 20,
                                       dialog, 115, 0, nullptr);
    ASSERT_NE(note, 0);
    openAttached();
    click(keyboard, pad(4)); // no dialog known yet
    win::SendMessage(keyboard, win::WM_COMMAND, 100, dialog);
    click(keyboard, pad(4));
    click(keyboard, pad(8));
    struct Case {
        const char* text;
        win::BYTE note;
    };
    for (const Case c : {Case{"99", 87}, Case{"", 27}, Case{"10", 27}}) {
        win::SetWindowText(note, c.text);
        click(keyboard, pad(0));
    }
    win::SetWindowText(dialog, "Kanal 1");
    click(keyboard, pad(0));
    win::SetWindowText(dialog, "Schlagzeug");
    win::SendMessage(keyboard, win::WM_COMMAND, 100, 0); // the dialog closed
    click(keyboard, pad(0));
    EXPECT_EQ(midi.sentBytes(),
              (Bytes{0x99, 50, 100, 0x99, 50, 100, 0x99, 87, 100, 0x99, 27, 100, 0x99, 27, 100}));
    win::DestroyWindow(dialog);
}

TEST_F(KeyboardTest, attached_to_an_open_output_it_assumes_the_card_without_a_setup) {
    midi.setup().outputs.push_back({"Roland MPU-401"});
    ASSERT_EQ(win::midiOutOpen(&hOut, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
    midi.clear();
    keyboard = keyMain(owner, win::RECT{40, 300, 0, 0}, 1, &hOut, 0);
    win::testing::pumpMessages();
    EXPECT_EQ(callNames(), std::vector<std::string>{}) << "no device looked at or opened";
    click(keyboard, channelUp, 9);
    click(keyboard, programUp);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0xC9, 16}));
    win::RECT r;
    win::GetWindowRect(keyboard, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right - r.left, 501);
    EXPECT_EQ(r.bottom - r.top, 69);
    win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
    EXPECT_FALSE(win::IsWindow(keyboard));
    EXPECT_NE(hOut, 0) << "the editor's output stays open";
}

TEST_F(KeyboardTest, stand_alone_it_opens_the_card_plays_drum_kits_and_closes_it) {
    midi.setup().outputs.push_back({"Roland MPU-401"});
    midi.setup().outputs.push_back({card});
    Bytes sent;
    const win::UINT result = runStandAlone([&](win::HWND kb) {
        ASSERT_NE(kb, 0);
        EXPECT_NE(hOut, 0);
        midi.clear();
        click(kb, pad(4)); // the nine pads of their own
        click(kb, channelUp, 9);
        click(kb, programUp);
        sent = midi.sentBytes();
        win::SendMessage(kb, win::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(sent, (Bytes{0x99, 44, 100, 0x89, 44, 0, 0xC9, 16}));
    EXPECT_EQ(hOut, 0);
    EXPECT_EQ(midi.openHandles(), 0);
}

TEST_F(KeyboardTest, stand_alone_on_another_device_the_drum_program_is_a_number) {
    midi.setup().outputs.push_back({"Roland MPU-401"});
    Bytes sent;
    runStandAlone([&](win::HWND kb) {
        ASSERT_NE(kb, 0);
        midi.clear();
        click(kb, channelUp, 9);
        click(kb, programUp, 7);
        sent = midi.sentBytes();
        win::SendMessage(kb, win::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(sent, (Bytes{0xC9, 1, 0xC9, 2, 0xC9, 3, 0xC9, 4, 0xC9, 5, 0xC9, 6, 0xC9, 7}));
}

TEST_F(KeyboardTest, a_failing_close_asks_and_no_keeps_the_window) {
    midi.setup().outputs.push_back({card});
    midi.setup().outputs[0].closeError = win::MIDIERR_STILLPLAYING;
    boxes.answer(win::IDOK);  // the error
    boxes.answer(win::IDNO);  // keep running
    boxes.answer(win::IDOK);  // the error again
    boxes.answer(win::IDYES); // end anyway
    bool stayed = false;
    runStandAlone([&](win::HWND kb) {
        win::SendMessage(kb, win::WM_CLOSE, 0, 0);
        stayed = win::IsWindow(kb);
        win::SendMessage(kb, win::WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(win::IsWindow(keyboard));
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Fehler");
    EXPECT_EQ(boxes.shown()[1].text, "Soll Orvial Orgel trotzdem beendet werden?\n\nV o r s i c h "
                                     "t:\nDies kann zu Systemfehlern führen !!!");
    EXPECT_EQ(boxes.shown()[1].caption, "Warnung ignorieren");
    EXPECT_EQ(boxes.shown()[1].style, win::MB_YESNO | win::MB_ICONQUESTION);
    EXPECT_EQ(boxes.shown()[1].owner, keyboard);
    hOut = 0; // the device would not let go; the fake forgets it with the test
}

TEST_F(KeyboardTest, screenshots_of_both_modes) {
    openAttached();
    click(keyboard, slider(1, 12));
    ASSERT_TRUE(win::testing::saveScreenshot(keyboard, orvtest::screenshotFolder() +
                                                           "/keyboard_attached.png"));
    win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
    bool saved = false;
    runStandAlone([&](win::HWND kb) {
        click(kb, channelUp, 9);
        click(kb, programUp, 3);
        saved = win::testing::saveScreenshot(kb, orvtest::screenshotFolder() +
                                                     "/keyboard_standalone.png");
        click(kb, channelUp, 7);
        win::testing::saveScreenshot(kb, orvtest::screenshotFolder() + "/keyboard_master.png");
        win::SendMessage(kb, win::WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(saved);
}

// --- the three text fields -------------------------------------------------------------------

TEST(KeyboardFields, texts_of_channel_program_and_controller_with_their_padding) {
    const std::string before(19, ' '), after(15, ' ');
    struct Case {
        const char* what;
        short selChannel, drumChannel, program, soundCard, ctrlSel;
        const char *channel, *programText, *controller;
    };
    const Case cases[] = {
        {"first channel", 0, 9, 0, 1, 0, "      1", "Konzertflügel", "Pitch"},
        {"last channel, last program", 15, 9, 127, 0, 6, "      16", "Gewehrschuß", "Halten"},
        {"master shows dashes whatever is stored", 16, 9, 3, 1, 2, "      M", "----------",
         "----------"},
        {"drum channel with the card: kit name", 9, 9, 1, 1, 1, "      10", "Power", "Modulation"},
        {"kit above the last: the last kit", 9, 9, 9, 1, 0, "      10", "Orchester", "Pitch"},
        {"kit below the first: the first kit", 9, 9, -1, 1, 0, "      10", "Standard", "Pitch"},
        {"drum channel without the card: the stored number", 9, 9, 7, 0, 0, "      10", "7",
         "Pitch"},
        {"drum channel moved: channel 10 has instruments", 9, 3, 1, 1, 0, "      10", "Klavier",
         "Pitch"},
        {"drum channel moved: its own channel has kits", 3, 3, 5, 1, 0, "      4", "Orchester",
         "Pitch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keyWindow_tag k{};
        k.selChannel = c.selChannel;
        k.drumChannel = c.drumChannel;
        k.soundCard = c.soundCard;
        if (c.selChannel < 16) {
            k.programs[c.selChannel] = c.program;
            k.ctrlSel[c.selChannel] = c.ctrlSel;
        } else {
            for (short& p : k.programs)
                p = c.program;
            for (short& sel : k.ctrlSel)
                sel = c.ctrlSel;
        }
        EXPECT_EQ(kxmidi::channelFieldText(&k), c.channel);
        EXPECT_EQ(kxmidi::programFieldText(&k), before + c.programText + after);
        EXPECT_EQ(kxmidi::controllerFieldText(&k), before + c.controller + after);
    }
}

// --- the popup menu --------------------------------------------------------------------------

struct Item {
    win::UINT flags, command;
    std::string text;
    bool operator==(const Item&) const = default;
};
std::vector<Item> items(const std::vector<win::testing::ShownMenuItem>& menu) {
    std::vector<Item> out;
    for (const auto& i : menu)
        out.push_back({i.flags, i.command, i.text});
    return out;
}

TEST_F(KeyboardTest, the_label_area_opens_the_popup_menu_in_mode_0_only) {
    win::testing::MenuScript menus;
    openAttached();
    click(keyboard, labels);
    EXPECT_TRUE(menus.shown().empty()) << "no menu for the attached window";
    win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);

    bool stayed = false;
    runStandAlone([&](win::HWND kb) {
        press(kb, labels);
        release(kb, nowhere); // released off the labels: no menu
        click(kb, labels);    // dismissed
        stayed = win::IsWindow(kb);
        win::SendMessage(kb, win::WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(menus.shown().size(), 1u);
    // The texts as they read, each with its own hot key.
    EXPECT_EQ(items(menus.shown()[0]), (std::vector<Item>{{win::MF_STRING, 105, "&Info"},
                                                          {win::MF_STRING, 101, "&Bewegen"},
                                                          {win::MF_STRING, 102, "B&eenden"},
                                                          {win::MF_SEPARATOR, 0, ""},
                                                          {win::MF_STRING, 103, "&Midi-Set-Up"},
                                                          {win::MF_STRING, 104, "&Schlagzeug"}}));
}

TEST_F(KeyboardTest, beenden_closes_the_stand_alone_window_and_its_output) {
    midi.setup().outputs.push_back({card});
    win::testing::MenuScript menus;
    menus.choose(102);
    bool goneAtOnce = false;
    const win::UINT result = runStandAlone([&](win::HWND kb) {
        ASSERT_NE(kb, 0);
        click(kb, labels);
        goneAtOnce = !win::IsWindow(kb);
    });
    EXPECT_TRUE(goneAtOnce);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(menus.pending(), 0);
    EXPECT_EQ(hOut, 0);
    EXPECT_EQ(midi.openHandles(), 0);
}

TEST_F(KeyboardTest, midi_setup_asks_for_the_output_and_the_answer_sets_the_card) {
    midi.setup().outputs.push_back({card});
    win::testing::MenuScript menus;
    win::testing::DialogScript dialogs;
    std::vector<std::string> captions;
    bool oneList = true;
    const auto answer = [&](int button) {
        dialogs.then([&, button](win::HWND dialog) {
            char text[32] = {};
            win::GetWindowText(dialog, text, sizeof text);
            captions.push_back(text);
            oneList = oneList && win::GetDlgItem(dialog, 201) == 0;
            win::testing::click(win::GetDlgItem(dialog, button));
        });
    };
    Bytes sent;
    runStandAlone([&](win::HWND kb) {
        ASSERT_NE(kb, 0);
        click(kb, channelUp, 9); // the drum channel, opened on the card: kits
        midi.clear();
        answer(win::IDCANCEL);
        menus.choose(103);
        click(kb, labels);
        click(kb, programUp); // no card any more: the bare number
        answer(win::IDOK);
        menus.choose(103);
        click(kb, labels);
        click(kb, programUp); // the card again: kit 2
        sent = midi.sentBytes();
        win::SendMessage(kb, win::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(sent, (Bytes{0xC9, 1, 0xC9, 24}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Midi-Out", "Midi-Out"})) << "output only";
    EXPECT_TRUE(oneList);
    EXPECT_EQ(dialogs.unexpected(), 0);
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(KeyboardTest, info_shows_the_info_box_and_the_window_goes_on_after_it) {
    midi.setup().outputs.push_back({card});
    win::testing::MenuScript menus;
    menus.choose(105);
    win::HWND box = 0;
    bool boxGone = false, stayed = false;
    runStandAlone([&](win::HWND kb) {
        ASSERT_NE(kb, 0);
        helperSteps[2] = [&] { // runs in the info box's loop
            box = win::FindWindow("KXInfo", nullptr);
            if (box) win::testing::keyDown(box, 'A');
        };
        win::SetTimer(owner, 2, 30, nullptr);
        click(kb, labels);
        boxGone = win::FindWindow("KXInfo", nullptr) == 0;
        stayed = win::IsWindow(kb);
        midi.clear();
        click(kb, programUp);
        win::SendMessage(kb, win::WM_CLOSE, 0, 0);
    });
    EXPECT_NE(box, 0) << "no info box was shown";
    EXPECT_TRUE(boxGone);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(midi.sentBytes(), (Bytes{0xC0, 1}));
}

// --- auto-repeat -----------------------------------------------------------------------------

TEST_F(KeyboardTest, a_held_arrow_repeats_from_the_sixth_tick_while_the_cursor_stays_on_it) {
    struct Case {
        const char* what;
        At element;
        win::UINT timer;
        At elsewhere; // another element, where the cursor goes meanwhile
        At check;     // clicked afterwards to show where the three steps led
        Bytes expected;
    };
    const Case cases[] = {
        {"program up", programUp, 6, programDown, programUp,
         Bytes{0xC0, 1, 0xC0, 2, 0xC0, 3, 0xC0, 4}},
        {"channel up: channel 4", channelUp, 8, channelDown, programUp, Bytes{0xC3, 1}},
        {"controller next: Volume", controllerNext, 10, controllerPrevious, resetBox,
         Bytes{0xB0, 7, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openAttached();
        placeCursorOn(c.element);
        press(keyboard, c.element);
        win::KillTimer(keyboard, c.timer); // the test gives the ticks
        tick(c.timer, 5);                  // the delay
        tick(c.timer);                     // the first repetition
        placeCursorOn(c.elsewhere);
        tick(c.timer, 2);
        placeCursorOn(nowhere);
        tick(c.timer);
        placeCursorOn(c.element);
        tick(c.timer); // the second
        release(keyboard, c.element);
        placeCursorOn(nowhere);
        click(keyboard, c.check);
        EXPECT_EQ(midi.sentBytes(), c.expected);
        win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
        midi.clear();
        win::midiOutClose(hOut);
        hOut = 0;
        midi.setup().outputs.clear();
    }
}

TEST_F(KeyboardTest, the_repeat_timer_runs_every_50_ms_from_the_press_to_the_release) {
    openAttached();
    const auto programChanges = [&] { return midi.sentBytes().size() / 2; };
    placeCursorOn(programUp);
    const auto pressed = std::chrono::steady_clock::now();
    press(keyboard, programUp);
    EXPECT_EQ(programChanges(), 1u);
    pumpFor(3000, [&] { return programChanges() >= 2; });
    const auto firstRepeat = std::chrono::steady_clock::now() - pressed;
    pumpFor(3000, [&] { return programChanges() >= 4; });
    EXPECT_GE(firstRepeat, std::chrono::milliseconds(250)) << "about 6 ticks of 50 ms";
    ASSERT_GE(programChanges(), 4u);
    release(keyboard, programUp);
    const auto atRelease = midi.sentBytes();
    pumpFor(300);
    EXPECT_EQ(midi.sentBytes(), atRelease) << "the timer stopped with the release";
    for (std::size_t i = 0; i < atRelease.size(); i += 2)
        EXPECT_EQ(atRelease[i + 1], i / 2 + 1) << "one step per repetition";

    // held with the cursor off the arrow: nothing beyond the press itself
    midi.clear();
    placeCursorOn(nowhere);
    press(keyboard, programUp);
    pumpFor(500);
    release(keyboard, programUp);
    EXPECT_EQ(midi.sentBytes().size(), 2u);
}

// A press whose message fails shows the MIDI error once: the box takes the capture, which ends
// the press, so the repeat stops although the button is held with the cursor on the arrow.
TEST_F(KeyboardTest, a_midi_error_box_ends_the_press_and_its_repetition) {
    openAttached();
    midi.setup().shortMsgError = win::MMSYSERR_INVALHANDLE;
    placeCursorOn(programUp);
    boxes.answer(win::IDOK);
    press(keyboard, programUp);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Fehler");
    EXPECT_EQ(win::GetCapture(), 0);
    pumpFor(800);
    EXPECT_EQ(boxes.shown().size(), 1u) << "no repetition after the box";
    release(keyboard, programUp);
    EXPECT_EQ(boxes.shown().size(), 1u);

    // the controller bar drags only while its press holds the capture
    midi.setup().shortMsgError = win::MMSYSERR_NOERROR;
    press(keyboard, bar(40));
    win::ReleaseCapture(); // taken away, as a box or dialog does
    midi.clear();
    drag(keyboard, bar(30));
    EXPECT_TRUE(midi.sentBytes().empty());
    release(keyboard, bar(30));
}

} // namespace
