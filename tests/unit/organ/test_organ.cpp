// The organ program's start, run in the test process on a fake device table.
#include "organ.h"

#include <win/gdi.h>
#include <win/kernel.h>
#include <win/mmsystem.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// Runs a step once the organ's own message loop is going.
std::function<void()> pendingStep;

// The organ's message loop dispatches this window's timer as well, which is how test code gets to
// run while runOrgan is still busy.
win::LRESULT stepProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_TIMER) {
        // Stopped before the step runs, so that a step lasting longer than the 10 ms interval is
        // not started again by a further tick.
        win::KillTimer(hwnd, 1);
        // The exchange empties pendingStep before the call, so each step runs at most once.
        if (pendingStep) std::exchange(pendingStep, nullptr)();
        return 0;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

// The stepper window and its timer have to exist before runOrgan, which returns only when its loop
// ends. Both steps below therefore finish by sending WM_CLOSE to the keyboard.
int runOrganWith(std::function<void(win::HWND keyboard)> step) {
    win::WNDCLASS wc;
    wc.lpfnWndProc = stepProc;
    wc.lpszClassName = "OrganTestStepper";
    win::RegisterClass(&wc);
    const win::HWND stepper =
        win::CreateWindow("OrganTestStepper", "", win::WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    // The keyboard is looked up when the step runs, because runOrgan has not created it yet at
    // this point.
    pendingStep = [step] { step(win::FindWindow("KXKeyboard", "Orvial Orgel")); };
    win::SetTimer(stepper, 1, 10, nullptr);
    const int result = orvorgel::runOrgan();
    win::DestroyWindow(stepper);
    return result;
}

void tap(win::HWND w, win::UINT vk) {
    win::testing::keyDown(w, vk);
    win::testing::keyUp(w, vk);
}

TEST(Organ, without_any_output_it_says_so_opens_anyway_and_reports_each_message) {
    win::testing::FakeMidiSetup none;
    // The table has no devices, and without the mapper there is no fallback output either.
    none.mapperAvailable = false;
    win::testing::FakeMidi midi(none);
    win::testing::BoxScript boxes;
    // One box for the failed opening and four for messages that cannot be sent: note on, note off,
    // the pad and the program change.
    for (int i = 0; i < 5; ++i)
        boxes.answer(win::IDOK);

    // Filled in by the step, since the window no longer exists once runOrgan has returned.
    bool opened = false;
    win::RECT r{};
    const int exitCode = runOrganWith([&](win::HWND keyboard) {
        ASSERT_NE(keyboard, 0);
        opened = win::IsWindowVisible(keyboard) != 0;
        win::GetWindowRect(keyboard, &r);
        tap(keyboard, 'Y');           // note on, note off
        tap(keyboard, win::VK_F1);    // a pad
        tap(keyboard, win::VK_PRIOR); // program up
        win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
    });

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(opened);
    // The window is centred: 250 is half of its width of 501, rounded down. On a screen 640 wide,
    // the left edge is at 320 - 250 = 70.
    EXPECT_EQ(r.left, win::GetSystemMetrics(win::SM_CXSCREEN) / 2 - 250);
    EXPECT_EQ(r.top, win::GetSystemMetrics(win::SM_CYSCREEN) / 2 - 34);
    EXPECT_EQ(r.right - r.left, 501);

    const std::string nothingOpened = "Es konnte kein Midi-Ausgabegerät geöffnet werden.";
    const std::string nothingChosen = "Es ist kein Midi-Ausgabegerät ausgewählt worden.";
    ASSERT_EQ(boxes.shown().size(), 5u);
    EXPECT_EQ(boxes.shown()[0].text, nothingOpened);
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ(boxes.shown()[i].text, nothingChosen) << "box " << i;
    for (const auto& box : boxes.shown()) {
        EXPECT_EQ(box.caption, "Midi-Fehler");
        EXPECT_EQ(box.style, win::MB_OK | win::MB_ICONEXCLAMATION);
    }
    EXPECT_TRUE(boxes.unexpected().empty());
    EXPECT_TRUE(midi.sentBytes().empty());
}

TEST(Organ, it_opens_the_card_first_and_closes_it_with_the_window) {
    win::testing::FakeMidiSetup devices;
    // The card is second, so opening simply the first device would fail this test.
    devices.outputs = {{"Roland MPU-401"}, {"Roland Audio Producer VAV-10"}};
    win::testing::FakeMidi midi(devices);
    win::testing::BoxScript boxes;
    int openAtPlay = 0, iconWidth = 0;
    const int exitCode = runOrganWith([&](win::HWND keyboard) {
        ASSERT_NE(keyboard, 0);
        openAtPlay = midi.openHandles();
        iconWidth = win::testing::shownIconWidth(keyboard);
        // Forgets the calls made during the start, so that sentBytes holds only the note played
        // next.
        midi.clear();
        tap(keyboard, 'Y');
        win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(openAtPlay, 1);
    EXPECT_GT(iconWidth, 0) << "the window shows its class icon";
    // Note on (0x90) for note 38 at velocity 100, then note off (0x80) for the same note at
    // velocity 0, both on the first channel.
    EXPECT_EQ(midi.sentBytes(), (std::vector<win::BYTE>{0x90, 38, 100, 0x80, 38, 0}));
    ASSERT_FALSE(midi.calls().empty());
    // The close is the last call, so nothing is sent to the device after it.
    EXPECT_EQ(midi.calls().back().call, "close");
    EXPECT_EQ(midi.calls().back().device, 1u) << "the card, not the MPU-401";
    EXPECT_EQ(midi.openHandles(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(Organ, its_icon_is_its_own) {
    orvorgel::registerProgramIcon(orvorgel::programInstance());
    EXPECT_NE(win::LoadIcon(orvorgel::programInstance(), win::MAKEINTRESOURCE(1)), 0);
    // The same icon number in the library's module finds nothing, so the icon belongs to the
    // program alone.
    EXPECT_EQ(win::LoadIcon(win::moduleInstance("kxmidi"), win::MAKEINTRESOURCE(1)), 0);
}

} // namespace
