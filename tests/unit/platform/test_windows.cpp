/*
 * Exercises the window, message, cursor, resource, text and message box calls of the win layer
 * from within one process. Several window tests build their windows with makeWindow, whose
 * procedure recordingProc logs chosen messages in the shared list seen; a test that compares seen
 * must clear it first. Sent messages reach the procedure before the call returns, while posted
 * ones wait until the test fetches them with GetMessage or PeekMessage. Registered classes and
 * string tables outlast the call that made them, so the tests use class and module names of their
 * own and compare handle counts with a value taken beforehand.
 */
#include "core/handles.h"
#include "win/bwcc.h"
#include "win/kernel.h"
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace win;

namespace {

// Window and message pairs in order of arrival, from every window of the "WindowsTest" class.
// Tests that do not clear it still add to it.
std::vector<std::pair<HWND, UINT>> seen;

LRESULT recordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Only these four are logged, so other messages a window gets during its life cannot upset the
    // exact comparisons in the tests.
    if (m == WM_CREATE || m == WM_DESTROY || m == WM_USER + 7 || m == WM_CLOSE)
        seen.emplace_back(h, m);
    // The result depends on both parameters, so it shows that each arrived and that the return
    // value came back: 3 and 1 give 7.
    if (m == WM_USER + 7) return static_cast<LRESULT>(w) * 2 + l;
    return DefWindowProc(h, m, w, l);
}

HWND makeWindow(HWND parent = 0, DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU) {
    WNDCLASS wc;
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = "WindowsTest";
    // From the second call on this is refused because the name is taken; the result is ignored
    // since the first registration still serves.
    RegisterClass(&wc);
    // A parent replaces the whole style, including one passed in, and also gives the window the id
    // 42 that GetDlgItem looks for.
    if (parent) style = WS_CHILD;
    return CreateWindow("WindowsTest", "Titel", style, 10, 20, 501, 20 + 279, parent,
                        parent ? 42 : 0, 0, nullptr);
}

TEST(Windows, register_class_twice_fails_and_unknown_classes_create_nothing) {
    WNDCLASS wc;
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = "TwiceTest";
    EXPECT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
}

TEST(Windows, send_calls_at_once_post_waits_for_the_loop_and_quit_ends_it) {
    seen.clear();
    const HWND w = makeWindow();
    ASSERT_NE(w, 0);
    EXPECT_EQ(SendMessage(w, WM_USER + 7, 3, 1), 7);
    PostMessage(w, WM_USER + 7, 1, 0);
    PostMessage(w, WM_USER + 7, 2, 0);
    PostQuitMessage(5);
    EXPECT_EQ(seen.size(), 2u); // WM_CREATE and the sent message
    MSG msg;
    int dispatched = 0;
    // GetMessage returns 0 for WM_QUIT, which ends the loop without dispatching it, but still
    // fills msg, so the exit code 5 can be read from wParam afterwards.
    while (GetMessage(&msg, 0, 0, 0)) {
        DispatchMessage(&msg);
        ++dispatched;
    }
    EXPECT_EQ(dispatched, 2); // both posted messages come before the quit message
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5);
    DestroyWindow(w);
}

TEST(Windows, destroying_a_window_destroys_its_children_and_frees_the_handles) {
    seen.clear();
    const HWND top = makeWindow();
    const HWND child = makeWindow(top);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgItem(top, 42), child);
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    SendMessage(top, WM_CLOSE, 0, 0); // the default closes by destroying
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    // A live window would answer 1 * 2 + 1 = 3. The handle is dead, so the result is 0 and nothing
    // is added to seen, as the list below confirms.
    EXPECT_EQ(SendMessage(child, WM_USER + 7, 1, 1), 0);
    // The parent hears WM_DESTROY before its child, and all of it happens inside the one
    // SendMessage call.
    const std::vector<std::pair<HWND, UINT>> expected{{top, WM_CREATE},
                                                      {child, WM_CREATE},
                                                      {top, WM_CLOSE},
                                                      {top, WM_DESTROY},
                                                      {child, WM_DESTROY}};
    EXPECT_EQ(seen, expected);
}

TEST(Windows, a_captioned_window_has_its_frame_outside_the_client_area) {
    const HWND w = makeWindow();
    RECT client, frame;
    GetClientRect(w, &client);
    GetWindowRect(w, &frame);
    EXPECT_EQ(frame.right - frame.left, 501);
    // makeWindow asks for a height of 20 + 279, so this holds only while the caption metric is 20.
    // Of the 279 below the caption the client area loses one border height, while its width loses
    // a border on both sides.
    EXPECT_EQ(frame.bottom - frame.top, GetSystemMetrics(SM_CYCAPTION) + 279);
    EXPECT_EQ(client.right, 501 - 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(client.bottom, 279 - GetSystemMetrics(SM_CYBORDER));
    DestroyWindow(w);
}

TEST(Windows, a_placed_cursor_is_what_get_cursor_pos_and_posted_messages_see_until_released) {
    // A popup without caption or border has its client area at the window's own corner, which
    // makes the subtraction of 10 and 20 below exact.
    const HWND w = makeWindow(0, WS_POPUP);
    ASSERT_NE(w, 0);
    POINT real;
    ASSERT_TRUE(GetCursorPos(&real));
    const POINT placed{real.x + 317, real.y - 211}; // never where the real cursor is
    win::testing::placeCursor(placed.x, placed.y);
    POINT p{};
    EXPECT_TRUE(GetCursorPos(&p));
    EXPECT_EQ((std::pair{p.x, p.y}), (std::pair{placed.x, placed.y}));
    ScreenToClient(w, &p); // the popup's client area starts at (10, 20)
    EXPECT_EQ((std::pair{p.x, p.y}), (std::pair{placed.x - 10, placed.y - 20}));
    PostMessage(w, WM_USER + 8, 0, 0);
    // Released before the message is fetched: msg.pt can then hold the placed position only if it
    // was stamped when the message was posted.
    win::testing::releaseCursor();
    MSG msg{};
    // The filter lets through this one message number, so anything else queued for the window
    // cannot be taken instead.
    ASSERT_TRUE(PeekMessage(&msg, w, WM_USER + 8, WM_USER + 8, PM_REMOVE));
    EXPECT_EQ((std::pair{msg.pt.x, msg.pt.y}), (std::pair{placed.x, placed.y}));
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ((std::pair{p.x, p.y}), (std::pair{real.x, real.y})) << "the real cursor again";
    DestroyWindow(w);
}

TEST(Windows, a_window_created_disabled_takes_no_click_until_enabled) {
    int clicks = 0;
    // A lambda that captures cannot become a plain window procedure, so the counter is reached
    // through a static pointer, set anew on each run.
    static int* counter = nullptr;
    counter = &clicks;
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // The button was created with id 7, which comes to its parent as wParam of WM_COMMAND.
        if (m == WM_COMMAND && w == 7) ++*counter;
        return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "DisabledTest";
    RegisterClass(&wc);
    const HWND top = CreateWindow("DisabledTest", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, 0,
                                  0, 0, nullptr);
    const HWND button =
        CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, 10, 10,
                     60, 20, top, 7, 0, nullptr);
    EXPECT_FALSE(IsWindowEnabled(button));
    win::testing::click(button);
    EXPECT_EQ(clicks, 0);
    EnableWindow(button, TRUE);
    win::testing::click(button);
    EXPECT_EQ(clicks, 1);
    DestroyWindow(top);
}

TEST(Windows, window_text_round_trips_and_is_cut_to_the_buffer) {
    const HWND w = makeWindow();
    SetWindowText(w, "Schlagzeug");
    char buf[6];
    // Six bytes hold five letters and the terminator. The returned count leaves out the
    // terminator, while GetWindowTextLength still reports all ten letters of the stored text.
    EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "Schla");
    EXPECT_EQ(GetWindowTextLength(w), 10);
    DestroyWindow(w);
}

TEST(Resources, strings_belong_to_their_instance_and_are_cut_at_a_letter) {
    const HINSTANCE a = moduleInstance("test-a");
    const HINSTANCE b = moduleInstance("test-b");
    EXPECT_NE(a, b);
    EXPECT_EQ(moduleInstance("test-a"), a);
    registerStrings(a, {{102, "Kanäle"}});
    char buf[64];
    EXPECT_EQ(LoadString(a, 102, buf, sizeof buf), 7); // "ä" is two bytes
    EXPECT_STREQ(buf, "Kanäle");
    EXPECT_EQ(LoadString(b, 102, buf, sizeof buf), 0);
    // Five bytes leave four for text: "Kan" takes three and the fourth would hold only the first
    // byte of "ä", so the cut moves back to the letter's start.
    EXPECT_EQ(LoadString(a, 102, buf, 5), 3); // "Kan" rather than half an "ä"
    EXPECT_STREQ(buf, "Kan");
    // A table registered later answers first; ids it lacks still come from the earlier one.
    static constexpr StringResource later[] = {{102, "Kanal"}, {103, "Hall"}};
    registerStrings(a, later, std::size(later));
    EXPECT_EQ(LoadString(a, 102, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "Kanal");
    EXPECT_EQ(LoadString(a, 103, buf, sizeof buf), 4);
    EXPECT_EQ(LoadString(a, 104, buf, sizeof buf), 0);
    // The buffer held "Hall" from the load before, so this shows that a missing id empties the
    // buffer as well as returning 0.
    EXPECT_STREQ(buf, "");
}

// A class registered on every call loads its icon and cursor on every call; they must be the same
// objects each time, or every refused registration would leave one behind.
TEST(Resources, icons_and_cursors_loaded_twice_are_one_object_released_by_its_last_user) {
    const HINSTANCE module = moduleInstance("test-icons");
    const std::uint32_t pixels[4] = {0xFF000000u, 0xFFFFFFFFu, 0x00000000u, 0xFF00FF00u};
    registerIcon(module, 100, 2, 2, pixels);
    registerCursor(module, 100, 2, 2, pixels, 1, 1);
    // Counted before the first load and compared as differences, because handles of other tests
    // may still be alive.
    const int iconsBefore = detail::liveHandles(detail::HandleKind::Icon);
    const int cursorsBefore = detail::liveHandles(detail::HandleKind::Cursor);
    const HICON first = LoadIcon(module, MAKEINTRESOURCE(100));
    const HICON second = LoadIcon(module, MAKEINTRESOURCE(100));
    ASSERT_NE(first, 0);
    EXPECT_EQ(second, first);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LoadCursor(module, MAKEINTRESOURCE(100)),
                  LoadCursor(module, MAKEINTRESOURCE(100)));
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(detail::liveHandles(detail::HandleKind::Icon), iconsBefore + 1);
    // Eight loads may add two cursors at most, the module's own and the arrow. It is an upper
    // bound because the arrow may have been loaded before the count was taken.
    EXPECT_LE(detail::liveHandles(detail::HandleKind::Cursor), cursorsBefore + 2);

    EXPECT_TRUE(DestroyIcon(first)); // the second use still holds it
    EXPECT_EQ(detail::liveHandles(detail::HandleKind::Icon), iconsBefore + 1);
    EXPECT_TRUE(DestroyIcon(second));
    EXPECT_EQ(detail::liveHandles(detail::HandleKind::Icon), iconsBefore);
    // Two loads allow two releases; the handle is gone after the second, so a third is refused.
    EXPECT_FALSE(DestroyIcon(second));
    const HICON again =
        LoadIcon(module, MAKEINTRESOURCE(100)); // loaded anew after the last release
    EXPECT_NE(again, 0);
    EXPECT_TRUE(DestroyIcon(again));
}

TEST(Text, ansi_lower_folds_ascii_and_latin1_letters) {
    // A writable array, because AnsiLower changes the text in place. The × lies among the Latin-1
    // capitals but is no letter: adding 32 to its code, as for Ö, would make it ÷. The ß is
    // already lower case.
    char text[] = "KANÄLE Öl ÜBER ß ×";
    AnsiLower(text);
    EXPECT_STREQ(text, "kanäle öl über ß ×");
}

TEST(MessageBoxes, a_script_answers_and_records_every_box) {
    win::testing::BoxScript boxes;
    boxes.answer(IDNO);
    EXPECT_EQ(BWCCMessageBox(0, "Beenden ?\n\nWirklich?", "Beenden ?", MB_YESNO | MB_ICONQUESTION),
              IDNO);
    // The one scripted answer was used up by the first box, so this one gets IDOK, is still listed
    // in shown and also counts as unexpected.
    EXPECT_EQ(BWCCMessageBox(0, "Fehler!", "Fehler", MB_OK | MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Beenden ?\n\nWirklich?");
    EXPECT_EQ(boxes.shown()[0].style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(boxes.shown()[0].expected);
    ASSERT_EQ(boxes.unexpected().size(), 1u);
    EXPECT_EQ(boxes.unexpected()[0].caption, "Fehler");
}

} // namespace
