// The drum set-up dialog opened from a real keyboard window, driven as a user drives it and
// checked by what it shows and by the notes the pads play afterwards.
#include "scratch_folder.h"

#include <kxmidi/keyboard.h>

#include <win/kernel.h>
#include <win/mmsystem.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<win::BYTE>;
using win::HWND;

const std::string card = "Roland Audio Producer VAV-10";
const std::string mpu = "Roland MPU-401";
const std::vector<int> defaultPads = {36, 38, 39, 42, 44, 46, 49, 51, 55};

constexpr int channelList = 200, cardCheck = 201, padList = 202, numberList = 203, nameList = 205;

std::string windowText(HWND hwnd) {
    char text[128] = {};
    win::GetWindowText(hwnd, text, sizeof text);
    return text;
}

int count(HWND dialog, int id) {
    return static_cast<int>(win::SendDlgItemMessage(dialog, id, win::CB_GETCOUNT, 0, 0));
}

std::string entry(HWND dialog, int id, int index) {
    char text[128] = {};
    if (win::SendDlgItemMessage(dialog, id, win::CB_GETLBTEXT, static_cast<win::WPARAM>(index),
                                reinterpret_cast<win::LPARAM>(text)) == win::CB_ERR)
        return "<none>";
    return text;
}

// The text of the selected entry, "<none>" without a selection.
std::string shown(HWND dialog, int id) {
    const auto index = win::SendDlgItemMessage(dialog, id, win::CB_GETCURSEL, 0, 0);
    return index < 0 ? "<none>" : entry(dialog, id, static_cast<int>(index));
}

bool visible(HWND dialog, int id) {
    return win::IsWindowVisible(win::GetDlgItem(dialog, id)) != 0;
}

void choose(HWND dialog, int id, int index) {
    win::testing::chooseItem(win::GetDlgItem(dialog, id), index);
}

void press(HWND dialog, int id) {
    win::testing::click(win::GetDlgItem(dialog, id));
}

win::LRESULT ownerProc(HWND, win::UINT, win::WPARAM, win::LPARAM);
std::function<void()> ownerStep;

win::LRESULT ownerProc(HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_TIMER) {
        win::KillTimer(hwnd, 1);
        if (ownerStep) std::exchange(ownerStep, nullptr)();
        return 0;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

class DrumDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        win::WNDCLASS wc;
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "DrumDialogTestOwner";
        win::RegisterClass(&wc);
        owner = win::CreateWindow("DrumDialogTestOwner", "Orvial Set-Up",
                                  win::WS_OVERLAPPED | win::WS_CAPTION, 0, 0, 300, 200, 0, 0, 0,
                                  nullptr);
    }
    void TearDown() override {
        if (keyboard && win::IsWindow(keyboard)) win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
        if (hOut) win::midiOutClose(hOut);
        win::DestroyWindow(owner);
        EXPECT_TRUE(boxes.unexpected().empty()) << "a message box nobody expected";
        EXPECT_EQ(dialogs.unexpected(), 0) << "a dialog nobody expected";
        EXPECT_EQ(dialogs.pending(), 0) << "a dialog step that never ran";
    }

    // An attached keyboard window. With the card already open it takes the card for granted;
    // on its own it opens what it finds, here the MPU-401, and shows drum programs as numbers.
    void openKeyboard(bool cardOpen) {
        if (cardOpen) {
            midi.setup().outputs.push_back({card});
            ASSERT_EQ(win::midiOutOpen(&hOut, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
        } else {
            midi.setup().outputs.push_back({mpu});
        }
        keyboard = keyMain(owner, win::RECT{40, 300, 0, 0}, 1, &hOut, 0);
        ASSERT_TRUE(win::IsWindow(keyboard));
        ASSERT_NE(hOut, 0);
        win::testing::pumpMessages();
        midi.clear();
    }

    // "Schlagzeug" of the popup menu; step drives the dialog.
    void openDialog(std::function<void(HWND)> step) {
        dialogs.then([this, step](HWND dialog) {
            EXPECT_EQ(win::GetParent(dialog), keyboard) << "owned by the keyboard window";
            step(dialog);
        });
        win::SendMessage(keyboard, win::WM_COMMAND, 104, 0);
        win::testing::pumpMessages();
    }

    // The notes the nine pads play now, through F1 .. F9, with their channel's status byte.
    std::pair<int, std::vector<int>> padNotes() {
        midi.clear();
        for (win::UINT vk = win::VK_F1; vk < win::VK_F1 + 9; ++vk) {
            win::testing::keyDown(keyboard, vk);
            win::testing::keyUp(keyboard, vk);
        }
        const Bytes sent = midi.sentBytes();
        std::vector<int> notes;
        int status = -1;
        for (std::size_t i = 0; i + 2 < sent.size(); i += 3) {
            if (status >= 0 && sent[i] != status) ADD_FAILURE() << "pads on different channels";
            status = sent[i];
            notes.push_back(sent[i + 1]);
        }
        return {status, notes};
    }

    win::testing::FakeMidi midi;
    win::testing::BoxScript boxes;
    win::testing::DialogScript dialogs;
    win::HMIDIOUT hOut = 0;
    HWND owner = 0;
    HWND keyboard = 0;
};

TEST_F(DrumDialog, a_fresh_keyboard_shows_channel_10_pad_1_and_note_36_by_name) {
    openKeyboard(true);
    openDialog([](HWND dialog) {
        EXPECT_EQ(windowText(dialog), "Schlagzeug Set-Up");
        EXPECT_EQ(windowText(win::GetDlgItem(dialog, cardCheck)), "VAV-10 Soundkarte");
        EXPECT_EQ(win::IsDlgButtonChecked(dialog, cardCheck), 1u);
        EXPECT_EQ(shown(dialog, channelList), "10");
        EXPECT_EQ(shown(dialog, padList), "1");
        EXPECT_EQ(shown(dialog, numberList), "37");
        EXPECT_EQ(shown(dialog, nameList), "Bass-Drum");
        EXPECT_TRUE(visible(dialog, nameList));
        EXPECT_FALSE(visible(dialog, numberList));

        // unsorted lists: the entry index is the channel, the pad, the note (or note - 27)
        EXPECT_EQ(count(dialog, channelList), 16);
        EXPECT_EQ(entry(dialog, channelList, 15), "16");
        EXPECT_EQ(count(dialog, padList), 9);
        EXPECT_EQ(entry(dialog, padList, 8), "9");
        EXPECT_EQ(count(dialog, numberList), 128);
        EXPECT_EQ(entry(dialog, numberList, 0), "1");
        EXPECT_EQ(entry(dialog, numberList, 127), "128");
        EXPECT_EQ(count(dialog, nameList), 61);
        EXPECT_EQ(entry(dialog, nameList, 0), "Q");
        EXPECT_EQ(entry(dialog, nameList, 3), "Scratch zurück");
        EXPECT_EQ(entry(dialog, nameList, 57), "----------------");
        EXPECT_EQ(entry(dialog, nameList, 60), "Taiko-Trommel tief");

        EXPECT_TRUE(win::testing::saveScreenshot(dialog, orvtest::screenshotFolder() +
                                                             "/drum_dialog_names.png"));
        press(dialog, cardCheck);
        EXPECT_TRUE(win::testing::saveScreenshot(dialog, orvtest::screenshotFolder() +
                                                             "/drum_dialog_numbers.png"));
        press(dialog, win::IDCANCEL);
    });
}

TEST_F(DrumDialog, the_check_box_shows_the_name_list_or_the_number_list) {
    openKeyboard(false); // not the card: numbers first
    openDialog([](HWND dialog) {
        EXPECT_EQ(win::IsDlgButtonChecked(dialog, cardCheck), 0u);
        EXPECT_TRUE(visible(dialog, numberList));
        EXPECT_FALSE(visible(dialog, nameList));
        press(dialog, cardCheck);
        EXPECT_TRUE(visible(dialog, nameList));
        EXPECT_FALSE(visible(dialog, numberList));
        press(dialog, cardCheck);
        EXPECT_TRUE(visible(dialog, numberList));
        EXPECT_FALSE(visible(dialog, nameList));
        press(dialog, win::IDCANCEL);
    });
}

// Notes changed for several pads through both lists, then OK or Cancel.
TEST_F(DrumDialog, pad_notes_reach_the_keyboard_only_with_ok) {
    struct Case {
        int button;
        std::vector<int> after;
    };
    for (const Case& c : {Case{win::IDCANCEL, defaultPads},
                          Case{win::IDOK, {27, 38, 50, 42, 44, 46, 49, 51, 100}}}) {
        SCOPED_TRACE(c.button == win::IDOK ? "OK" : "Cancel");
        openKeyboard(true);
        openDialog([&](HWND dialog) {
            choose(dialog, padList, 2);
            EXPECT_EQ(shown(dialog, nameList), "Klatschen"); // pad 3 plays 39
            choose(dialog, nameList, 50 - 27);
            EXPECT_EQ(shown(dialog, numberList), "51");

            press(dialog, cardCheck); // by number now
            choose(dialog, padList, 8);
            choose(dialog, numberList, 100); // beyond the last drum name
            EXPECT_EQ(shown(dialog, nameList), "<none>");
            choose(dialog, padList, 0);
            choose(dialog, numberList, 27);
            EXPECT_EQ(shown(dialog, nameList), "Q");
            press(dialog, cardCheck); // back to names, so the flag stays as it was

            // each pad shows its own working note again
            choose(dialog, padList, 2);
            EXPECT_EQ(shown(dialog, nameList), "Hohe Tom");
            choose(dialog, padList, 8);
            EXPECT_EQ(shown(dialog, numberList), "101");
            EXPECT_EQ(shown(dialog, nameList), "<none>");
            choose(dialog, padList, 1);
            EXPECT_EQ(shown(dialog, numberList), "39"); // pad 2 untouched: 38
            press(dialog, c.button);
        });
        EXPECT_EQ(padNotes(), std::make_pair(0x99, c.after));

        // opened again it starts from the keyboard's notes
        openDialog([&](HWND dialog) {
            choose(dialog, padList, 8);
            EXPECT_EQ(shown(dialog, numberList), std::to_string(c.after[8] + 1));
            press(dialog, win::IDCANCEL);
        });
        win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
        win::midiOutClose(hOut);
        hOut = 0;
        midi.setup().outputs.clear();
    }
}

TEST_F(DrumDialog, ok_takes_the_drum_channel_and_the_card_flag_cancel_neither) {
    const auto tap = [this](win::UINT vk, int times) {
        for (int i = 0; i < times; ++i) {
            win::testing::keyDown(keyboard, vk);
            win::testing::keyUp(keyboard, vk);
        }
    };
    const auto drumSetUp = [this](int button) {
        openDialog([button](HWND dialog) {
            choose(dialog, channelList, 2);
            press(dialog, cardCheck);
            press(dialog, button);
        });
    };
    openKeyboard(true);
    drumSetUp(win::IDCANCEL);
    EXPECT_EQ(padNotes().first, 0x99);
    drumSetUp(win::IDOK);
    EXPECT_EQ(padNotes(), std::make_pair(0x92, defaultPads));
    openDialog([](HWND dialog) {
        EXPECT_EQ(shown(dialog, channelList), "3");
        EXPECT_EQ(win::IsDlgButtonChecked(dialog, cardCheck), 0u);
        choose(dialog, channelList, 9);
        press(dialog, win::IDOK);
    });
    // channel 10 without the card: the drum program is a plain number 0..127, not a kit
    midi.clear();
    tap(win::VK_UP, 9);    // channel 10
    tap(win::VK_PRIOR, 7); // program up
    EXPECT_EQ(midi.sentBytes(),
              (Bytes{0xC9, 1, 0xC9, 2, 0xC9, 3, 0xC9, 4, 0xC9, 5, 0xC9, 6, 0xC9, 7}));
    ASSERT_TRUE(win::testing::saveScreenshot(keyboard, orvtest::screenshotFolder() +
                                                           "/drum_keyboard_number.png"));
}

TEST_F(DrumDialog, the_stand_alone_keyboard_plays_the_pad_chosen_in_the_dialog) {
    midi.setup().outputs.push_back({card});
    Bytes sent;
    ownerStep = [&] {
        keyboard = win::FindWindow("KXKeyboard", "Orvial Orgel");
        ASSERT_NE(keyboard, 0);
        openDialog([](HWND dialog) {
            choose(dialog, padList, 4);
            choose(dialog, nameList, 40 - 27); // "Elektrische Snare"
            press(dialog, win::IDOK);
        });
        midi.clear();
        win::testing::mouseDown(keyboard, 425 + 17, 17 + 17); // pad 5, the middle one
        win::testing::mouseUp(keyboard, 425 + 17, 17 + 17);
        sent = midi.sentBytes();
        win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
    };
    win::SetTimer(owner, 1, 10, nullptr);
    EXPECT_EQ(keyMain(0, win::RECT{}, 0, &hOut, 0), 0u);
    EXPECT_EQ(sent, (Bytes{0x99, 40, 100, 0x89, 40, 0}));
}

} // namespace
