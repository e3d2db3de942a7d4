// The headless back-end, in a program that links no toolkit: windows are records of the core,
// the list box sorts and finds there, posted messages wait in the core's queue, and message boxes
// are told on standard error.
#include "win/dialog_template.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <link.h>

#include <string>
#include <vector>

using namespace win;

namespace {

bool toolkitLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (std::string(info->dlpi_name ? info->dlpi_name : "").find("libQt") !=
                std::string::npos)
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

std::vector<UINT> received;
LRESULT recordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m >= WM_USER) received.push_back(m);
    return DefWindowProc(h, m, w, l);
}

class Headless : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASS wc;
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = "HeadlessTest";
        RegisterClass(&wc);
        top = CreateWindow("HeadlessTest", "Oben", WS_OVERLAPPED | WS_CAPTION, 100, 50, 400, 300, 0,
                           0, 0, nullptr);
        received.clear();
    }
    void TearDown() override { DestroyWindow(top); }
    HWND top = 0;
};

TEST_F(Headless, windows_are_records_with_their_geometry_and_no_toolkit_is_loaded) {
    ASSERT_NE(top, 0);
    const HWND child =
        CreateWindow("LISTBOX", "", WS_CHILD, 17, 49, 314, 218, top, 300, 0, nullptr);
    ASSERT_NE(child, 0);
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_FALSE(IsWindowVisible(child)); // never shown itself
    RECT r;
    GetWindowRect(child, &r); // client area below the caption, inside the border
    EXPECT_EQ(r.left, 100 + 1 + 17);
    EXPECT_EQ(r.top, 50 + GetSystemMetrics(SM_CYCAPTION) + 49);
    EXPECT_EQ(r.right - r.left, 314);
    SetFocus(child);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(GetActiveWindow(), top);
    PAINTSTRUCT ps;
    EXPECT_EQ(BeginPaint(top, &ps), 0); // nothing to draw on
    EXPECT_FALSE(toolkitLoaded());
}

TEST_F(Headless, posted_messages_come_back_in_order_from_the_core_queue) {
    PostMessage(top, WM_USER + 1, 0, 0);
    PostMessage(top, WM_USER + 2, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0))
        DispatchMessage(&msg);
    EXPECT_EQ(received, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(Headless, the_list_box_sorts_and_finds_as_on_a_screen) {
    const HWND list = CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT | LBS_NOTIFY, 0, 0, 100, 100,
                                   top, 300, 0, nullptr);
    for (const char* row : {"Kanäle\t", "hall\tRaum 1", "Kanal\t  5", "CHORUS\tR3", "Chorus\tL64"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    std::vector<std::string> rows;
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        char text[32] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Chorus\tL64", "CHORUS\tR3", "hall\tRaum 1",
                                              "Kanal\t  5", "Kanäle\t"}));
    EXPECT_EQ(
        SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("KANÄ")),
        4);
    EXPECT_EQ(
        SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("h")),
        2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
}

// Nobody could answer a dialog: making one fails at once instead of waiting for ever.
TEST_F(Headless, dialogs_are_refused_rather_than_left_waiting) {
    static constexpr DialogItem items[] = {
        {"BorBtn", "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON, 8, 8, 32, 14}};
    static constexpr DialogTemplate dialog{
        700, WS_POPUP | WS_CAPTION, 0, 0, 60, 40, "BorDlg", "Frage", nullptr, 0, items};
    const HINSTANCE instance = moduleInstance("headless_tests");
    registerDialog(instance, dialog);
    const auto proc = [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; };
    EXPECT_EQ(DialogBoxParam(instance, MAKEINTRESOURCE(700), top, proc, 0), -1);
    EXPECT_EQ(CreateDialogParam(instance, MAKEINTRESOURCE(700), top, proc, 0), 0);
}

// A pop-up that waits for a key or a click in a loop of its own: nobody can give one, so it is
// closed at once; the window that is not a pop-up stays, as a program's hidden main window does.
TEST_F(Headless, a_pop_up_shown_on_its_own_is_closed_at_once_and_other_windows_stay) {
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CLOSE) {
            DestroyWindow(h);
            PostQuitMessage(7);
            return 0;
        }
        return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "HeadlessPopup";
    RegisterClass(&wc);
    const HWND popup =
        CreateWindow("HeadlessPopup", "Info", WS_POPUP, 0, 0, 320, 244, 0, 0, 0, nullptr);
    ASSERT_NE(popup, 0);
    ShowWindow(top, SW_SHOW);
    ShowWindow(popup, SW_SHOW);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0))
        DispatchMessage(&msg);
    EXPECT_EQ(msg.wParam, 7);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_TRUE(IsWindow(top));
    EXPECT_TRUE(received.empty());
}

TEST(HeadlessBoxes, are_told_on_stderr_in_one_line_and_answered_with_the_most_cautious_button) {
    struct Case {
        UINT style;
        int answer;
    };
    for (const Case& c : {Case{MB_OK | MB_ICONEXCLAMATION, IDOK}, Case{MB_OKCANCEL, IDCANCEL},
                          Case{MB_YESNO | MB_ICONQUESTION, IDNO}, Case{MB_YESNOCANCEL, IDCANCEL}}) {
        ::testing::internal::CaptureStderr();
        const int answer =
            MessageBox(0, "Die Datei ist schon da.\nÜberschreiben?", "Datei speichern", c.style);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Datei speichern: Die Datei ist schon da. Überschreiben?\n");
        EXPECT_EQ(answer, c.answer) << c.style;
    }
}

} // namespace
