// Windows under a window manager (openbox on Xvfb), which maps a new window a moment after the
// program has shown it: what the program asked for before then still holds once it is mapped.
#include "win/gdi.h"
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace win;

namespace {

std::vector<UINT> heard;

LRESULT popupProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONUP || m == WM_KEYDOWN) heard.push_back(m);
    return DefWindowProc(h, m, w, l);
}

void settle(int ms = 400) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        win::testing::pumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Whether some client holds the pointer: a grab of another client's fails then. The manager maps
// a window when it gets round to it (later on a busy machine), and a capture asked for before
// then takes hold only once the window is mapped.
bool pointerGrabbedElsewhere(Display* display) {
    const int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    return result == AlreadyGrabbed;
}

bool settleUntilGrabbed(Display* display) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        settle(50);
        if (pointerGrabbedElsewhere(display)) return true;
    }
    return false;
}

class UnderWindowManager : public ::testing::Test {
  public:
    void SetUp() override {
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr) << "no X server at DISPLAY";
        WNDCLASS wc;
        wc.lpfnWndProc = popupProc;
        wc.lpszClassName = "CapturedPopup";
        wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
        RegisterClass(&wc);
        heard.clear();
    }
    void TearDown() override {
        if (other) XCloseDisplay(other);
    }
    Display* other = nullptr;
};

// As the info box does: a borderless window of nobody's, shown and at once given the mouse. A
// click far outside it is the window's, so it can close on any click.
TEST_F(UnderWindowManager, a_window_captured_as_it_opens_hears_a_click_outside_it) {
    const HWND popup =
        CreateWindow("CapturedPopup", "Gefangen", WS_POPUP, 300, 300, 200, 150, 0, 0, 0, nullptr);
    ShowWindow(popup, SW_SHOW);
    SetCapture(popup);
    ASSERT_TRUE(settleUntilGrabbed(other)) << "the capture never took hold";
    XTestFakeMotionEvent(other, -1, 40, 40, 0);
    XTestFakeButtonEvent(other, 1, True, 0);
    XTestFakeButtonEvent(other, 1, False, 0);
    XFlush(other);
    settle();
    EXPECT_EQ(heard, std::vector<UINT>{WM_LBUTTONUP});
    ReleaseCapture();
    DestroyWindow(popup);
    settle(100);
}

} // namespace
