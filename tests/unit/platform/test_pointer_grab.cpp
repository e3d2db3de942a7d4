// Mouse capture and keyboard focus on a real X server: a press and release by the X input path
// (XTest) leave the pointer free for the whole display, and the keyboard comes back to the window
// a box was over, as another X client sees them.
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace win;

namespace {

std::vector<std::pair<int, int>> notifications; // (control id, code)

LRESULT parentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) notifications.emplace_back(static_cast<int>(w), HIWORD(l));
    return DefWindowProc(h, m, w, l);
}

bool heard(int id, UINT code) {
    return std::find(notifications.begin(), notifications.end(),
                     std::make_pair(id, static_cast<int>(code))) != notifications.end();
}

// The toolkit's events come from the X server a moment after XTest made them.
void settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        win::testing::pumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class PointerGrabTest : public ::testing::Test {
  public:
    void SetUp() override {
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr) << "no X server at DISPLAY";
        WNDCLASS wc;
        wc.lpfnWndProc = parentProc;
        wc.lpszClassName = "PointerGrabParent";
        RegisterClass(&wc);
        parent = CreateWindow("PointerGrabParent", "Test", WS_OVERLAPPED | WS_CAPTION, 40, 40, 420,
                              320, 0, 0, 0, nullptr);
        list =
            CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                         10, 10, 200, 200, parent, listId, 0, nullptr);
        for (const char* row : {"eins.orv", "zwei.orv", "drei.orv"})
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        button = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 230, 10, 80,
                              26, parent, buttonId, 0, nullptr);
        bar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 330, 10, 20, 120,
                           parent, barId, 0, nullptr);
        ShowWindow(parent, SW_SHOW);
        settle();
        notifications.clear();
    }
    void TearDown() override {
        DestroyWindow(parent);
        settle();
        if (other) XCloseDisplay(other);
    }

    // A press and release of the left button at a client point, as a hand on the mouse makes
    // them: through the X server, to whichever window the server gives them.
    void clickAt(HWND hwnd, int x, int y, int times = 1) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        XTestFakeMotionEvent(other, -1, p.x, p.y, 0);
        for (int i = 0; i < times; ++i) {
            XTestFakeButtonEvent(other, 1, True, 0);
            XTestFakeButtonEvent(other, 1, False, 0);
        }
        XFlush(other);
        settle();
    }

    // What an X client trying to take the pointer meets.
    int grabByAnotherClient() {
        const int result = XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask,
                                        GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        if (result == GrabSuccess) XUngrabPointer(other, CurrentTime);
        XSync(other, False);
        return result;
    }

    static constexpr int listId = 300, buttonId = IDOK, barId = 301;
    Display* other = nullptr;
    HWND parent = 0, list = 0, button = 0, bar = 0;
};

TEST_F(PointerGrabTest, a_click_on_any_control_that_captures_leaves_the_pointer_free) {
    struct Case {
        const char* what;
        HWND PointerGrabTest::*control;
        int x, y;
    };
    for (const Case& c : {Case{"list row", &PointerGrabTest::list, 40, 8},
                          Case{"button", &PointerGrabTest::button, 40, 13},
                          Case{"scroll bar arrow", &PointerGrabTest::bar, 10, 5}}) {
        SCOPED_TRACE(c.what);
        clickAt(this->*c.control, c.x, c.y);
        EXPECT_EQ(GetCapture(), 0);
        EXPECT_EQ(grabByAnotherClient(), GrabSuccess);
    }
}

TEST_F(PointerGrabTest, after_a_click_in_the_list_the_button_and_a_double_click_still_arrive) {
    clickAt(list, 40, 8);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);

    clickAt(button, 40, 13);
    EXPECT_TRUE(heard(buttonId, BN_CLICKED)) << "the button never heard its click";

    notifications.clear();
    clickAt(list, 40, 8, 2);
    EXPECT_TRUE(heard(listId, LBN_DBLCLK)) << "the double click never reached the list";
    EXPECT_EQ(grabByAnotherClient(), GrabSuccess);
}

// The name of the X window that has the keyboard, or of the nearest named window above it.
std::string focusedName(Display* display) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    for (Window w = focus; w && w != DefaultRootWindow(display);) {
        char* name = nullptr;
        if (XFetchName(display, w, &name) && name) {
            std::string out = name;
            XFree(name);
            return out;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        w = parent;
    }
    return focus == PointerRoot ? "(pointer root)" : "(root window)";
}

// Without a window manager the program itself hands the X server's keyboard to its windows: to
// a box while it is open, back to the window under it when it closes. Typed keys reach them.
TEST_F(PointerGrabTest, the_keyboard_goes_to_an_open_box_and_back_to_its_window_after) {
    SetFocus(list);
    settle();
    EXPECT_EQ(focusedName(other), "Test");
    std::string duringBox;
    win::testing::DialogScript script;
    script.then([&](HWND) {
        settle();
        duringBox = focusedName(other);
        XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_N), True, 0);
        XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_N), False, 0);
        XFlush(other);
        settle();
    });
    EXPECT_EQ(MessageBox(parent, "Beenden ?", "Frage", MB_YESNOCANCEL), IDNO)
        << "the typed N was lost";
    settle();
    EXPECT_EQ(duringBox, "Frage");
    EXPECT_EQ(focusedName(other), "Test");
    EXPECT_EQ(GetFocus(), list);
}

} // namespace
