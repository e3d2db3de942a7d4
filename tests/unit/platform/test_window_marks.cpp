// Owned windows as a window manager and the X server see them: message boxes and dialogs are
// marked as dialogs of their owner, and when an owned or captured window goes, the keyboard goes
// back to the window the user was in, with no window manager to hand it on.
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace win;

namespace {

// The toolkit's requests reach the X server a moment after they were made.
void settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        win::testing::pumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string nameOf(Display* display, ::Window w) {
    char* name = nullptr;
    std::string out;
    if (XFetchName(display, w, &name) && name) {
        out = name;
        XFree(name);
    }
    return out;
}

// The X window that carries this title, anywhere below the root.
std::optional<::Window> windowNamed(Display* display, const std::string& title, ::Window from = 0) {
    if (!from) from = DefaultRootWindow(display);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, from, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<::Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (nameOf(display, children[i]) == title &&
            XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
            found = children[i];
        else
            found = windowNamed(display, title, children[i]);
    }
    if (children) XFree(children);
    return found;
}

std::vector<std::string> windowTypes(Display* display, ::Window w) {
    std::vector<std::string> out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    if (XGetWindowProperty(display, w, property, 0, 16, False, XA_ATOM, &type, &format, &count,
                           &left, &data) == Success &&
        data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (char* name = XGetAtomName(display, atoms[i])) {
                out.emplace_back(name);
                XFree(name);
            }
        XFree(data);
    }
    return out;
}

// The Motif hints of a window: what its frame offers (functions) and shows (decorations).
struct FrameHints {
    unsigned long flags = 0, functions = 0, decorations = 0;
};
FrameHints frameHints(Display* display, ::Window w) {
    FrameHints out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    if (XGetWindowProperty(display, w, property, 0, 5, False, property, &type, &format, &count,
                           &left, &data) == Success &&
        data) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        if (count >= 3) out = FrameHints{values[0], values[1], values[2]};
        XFree(data);
    }
    return out;
}

// The name of the X window that has the keyboard, or of the nearest named window above it.
std::string focusedName(Display* display) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    for (::Window w = focus; w && w != DefaultRootWindow(display);) {
        if (std::string name = nameOf(display, w); !name.empty()) return name;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        w = parent;
    }
    return focus == PointerRoot ? "(pointer root)" : "(root window)";
}

class WindowMarksTest : public ::testing::Test {
  public:
    void SetUp() override {
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr) << "no X server at DISPLAY";
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "WindowMarksMain";
        RegisterClass(&wc);
        main = CreateWindow("WindowMarksMain", "Hauptfenster", WS_OVERLAPPED | WS_CAPTION, 40, 40,
                            420, 320, 0, 0, 0, nullptr);
        button = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 80, 26,
                              main, 100, 0, nullptr);
        ShowWindow(main, SW_SHOW);
        SetFocus(button);
        settle();
        ASSERT_EQ(focusedName(other), "Hauptfenster");
    }
    void TearDown() override {
        DestroyWindow(main);
        settle();
        if (other) XCloseDisplay(other);
    }

    ::Window xWindowOf(const std::string& title) {
        const std::optional<::Window> w = windowNamed(other, title);
        EXPECT_TRUE(w.has_value()) << title << " is not on the screen";
        return w.value_or(0);
    }

    // What a window manager reads of a window: whose dialog it is and of what type.
    void expectDialogOf(const std::string& title, const std::string& ownerTitle) {
        SCOPED_TRACE(title);
        const ::Window w = xWindowOf(title);
        ::Window owner = 0;
        EXPECT_TRUE(XGetTransientForHint(other, w, &owner)) << "no WM_TRANSIENT_FOR";
        EXPECT_EQ(nameOf(other, owner), ownerTitle);
        const std::vector<std::string> types = windowTypes(other, w);
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types.front(), "_NET_WM_WINDOW_TYPE_DIALOG");
    }

    Display* other = nullptr;
    HWND main = 0, button = 0;
};

TEST_F(WindowMarksTest, a_message_box_and_an_owned_window_are_dialogs_of_their_owner) {
    win::testing::DialogScript script;
    script.then([&](HWND box) {
        settle();
        expectDialogOf("Frage", "Hauptfenster");
        EndDialog(box, IDNO);
    });
    MessageBox(main, "Beenden ?", "Frage", MB_YESNO);

    const HWND owned = CreateWindow("WindowMarksMain", "Fortschritt",
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 80, 80, 200,
                                    100, main, 0, 0, nullptr);
    settle();
    expectDialogOf("Fortschritt", "Hauptfenster");
    DestroyWindow(owned);
}

// A frame offers what the window's style gives it and nothing more: moving always, closing with a
// system menu, minimising with a minimise box, and no sizing without a sizing border, so a message
// box has a title and close alone.
TEST_F(WindowMarksTest, a_frame_offers_what_the_style_gives_and_no_sizing_without_a_border) {
    enum : unsigned long { resize = 2, move = 4, minimise = 8, maximise = 16, close = 32 };
    enum : unsigned long { border = 2, sizing = 4, title = 8, menu = 16, minimiseBox = 32 };
    const HWND editor = CreateWindow("WindowMarksMain", "Editor",
                                     WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 60, 60,
                                     200, 100, 0, 0, 0, nullptr);
    const HWND sizable = CreateWindow("WindowMarksMain", "Gross",
                                      WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                          WS_MAXIMIZEBOX | WS_VISIBLE,
                                      90, 90, 200, 100, 0, 0, 0, nullptr);
    settle();
    struct Case {
        const char* title;
        unsigned long functions, decorations;
    };
    const auto expectFrame = [&](const Case& c) {
        SCOPED_TRACE(c.title);
        const FrameHints h = frameHints(other, xWindowOf(c.title));
        EXPECT_EQ(h.flags & 3u, 3u) << "functions and decorations given";
        EXPECT_EQ(h.functions, c.functions);
        EXPECT_EQ(h.decorations, c.decorations);
    };
    expectFrame({"Hauptfenster", move, border | title});
    expectFrame({"Editor", move | minimise | close, border | title | menu | minimiseBox});
    expectFrame({"Gross", resize | move | minimise | maximise | close,
                 border | sizing | title | menu | minimiseBox | 64});
    win::testing::DialogScript script;
    script.then([&](HWND box) {
        settle();
        expectFrame({"Frage", move | close, border | title | menu});
        EndDialog(box, IDNO);
    });
    MessageBox(main, "Beenden ?", "Frage", MB_YESNO);
    DestroyWindow(editor);
    DestroyWindow(sizable);
}

// The progress window of a long task: its owner is closed to input while it stands and opened
// again before it goes; the keyboard then comes back to the owner's control.
TEST_F(WindowMarksTest, the_keyboard_returns_to_the_owner_when_an_owned_window_goes) {
    EnableWindow(main, FALSE);
    const HWND owned =
        CreateWindow("WindowMarksMain", "Fortschritt", WS_POPUP | WS_CAPTION | WS_VISIBLE, 80, 80,
                     200, 100, main, 0, 0, nullptr);
    SetFocus(owned);
    settle();
    EXPECT_EQ(focusedName(other), "Fortschritt");
    EnableWindow(main, TRUE);
    DestroyWindow(owned);
    settle();
    EXPECT_EQ(focusedName(other), "Hauptfenster");
    EXPECT_EQ(GetFocus(), button);
}

// A window of nobody's that closes on a click, as an info box does: the keyboard goes back to
// the program's window.
TEST_F(WindowMarksTest, the_keyboard_returns_to_the_program_when_a_window_of_nobodys_goes) {
    const HWND info =
        CreateWindow("WindowMarksMain", "Info", WS_POPUP, 300, 200, 320, 244, 0, 0, 0, nullptr);
    ShowWindow(info, SW_SHOW);
    SetFocus(info);
    SetCapture(info);
    settle();
    EXPECT_EQ(focusedName(other), "Info");
    XTestFakeButtonEvent(other, 1, True, 0);
    XTestFakeButtonEvent(other, 1, False, 0);
    XFlush(other);
    settle();
    ReleaseCapture();
    DestroyWindow(info);
    settle();
    EXPECT_EQ(focusedName(other), "Hauptfenster");
    EXPECT_EQ(GetFocus(), button);
}

} // namespace
