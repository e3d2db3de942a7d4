// dlgInfo as a user meets it: the box drawn over the screen, then closed by a key or a click.
// dlgInfo blocks in its own loop, so the tests act from a timer of a window of their own, which
// that loop serves like any window of the caller; a second timer closes a box that would not
// close, so a failing test ends.
#include "emblem.h"
#include "resources/info_icon.h"

#include "core/handles.h"
#include "kxdialog/info_box.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace win;

namespace {

constexpr UINT actTimer = 1;
constexpr UINT safetyTimer = 2;
constexpr COLORREF deskColour = RGB(64, 64, 64); // not in the emblem's palette
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF black = RGB(0, 0, 0);

// What the box showed, read from its window before the action closed it.
struct Seen {
    HWND window = 0;
    RECT rect;
    std::string text;
    std::vector<COLORREF> pixels; // 320 x 244, row by row

    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y * 320 + x)]; }
    int count(COLORREF c, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += at(x, y) == c;
        return n;
    }
};

struct Shown {
    int result = -1;
    bool timedOut = false;
    bool boxLeftOpen = true; // after dlgInfo returned
    Seen seen;
    std::vector<UINT> callerMessages; // what the caller's window received meanwhile
};

std::function<void(HWND box)> action;
Shown* current = nullptr;

LRESULT callerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == actTimer) {
        KillTimer(hwnd, actTimer);
        const HWND box = FindWindow("KXInfo", nullptr);
        Seen& seen = current->seen;
        seen.window = box;
        if (box) {
            GetWindowRect(box, &seen.rect);
            char text[64] = {};
            GetWindowText(box, text, sizeof text);
            seen.text = text;
            const HDC dc = GetDC(box);
            for (int y = 0; y < 244; ++y)
                for (int x = 0; x < 320; ++x)
                    seen.pixels.push_back(GetPixel(dc, x, y));
            ReleaseDC(box, dc);
            action(box);
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == safetyTimer) {
        KillTimer(hwnd, safetyTimer);
        current->timedOut = true;
        if (const HWND box = FindWindow("KXInfo", nullptr))
            SendMessage(box, WM_CLOSE, 0, 0);
        else
            PostQuitMessage(0);
        return 0;
    }
    if (message >= WM_USER) current->callerMessages.push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The screen beneath the box: a grey window over all of it, and the caller's window.
class InfoBox : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASS wc;
        wc.lpfnWndProc = callerProc;
        wc.hbrBackground = GetStockObject(DKGRAY_BRUSH);
        wc.lpszClassName = "InfoBoxCaller";
        RegisterClass(&wc);
        caller = CreateWindow("InfoBoxCaller", "Orvial Set-Up", WS_POPUP, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0, 0,
                              nullptr);
        ASSERT_NE(caller, 0);
        ShowWindow(caller, SW_SHOW);
        // The toolkit brings the window to the screen on its next frames.
        for (int i = 0; i < 10; ++i) {
            Sleep(10);
            win::testing::pumpMessages();
        }
    }
    void TearDown() override {
        DestroyWindow(caller);
        action = nullptr;
        current = nullptr;
    }

    Shown show(HICON icon, const char* title, const char* version, const char* notice,
               std::function<void(HWND)> act) {
        Shown run;
        current = &run;
        action = std::move(act);
        SetTimer(caller, actTimer, 20, nullptr);
        SetTimer(caller, safetyTimer, 5000, nullptr);
        run.result = dlgInfo(icon, title, version, notice);
        KillTimer(caller, actTimer);
        KillTimer(caller, safetyTimer);
        run.boxLeftOpen = FindWindow("KXInfo", nullptr) != 0;
        return run;
    }
    Shown showAndPress(UINT key = 'A') {
        return show(0, "Orvial Set-Up", "Version 1.0", "(c) Kelvrix",
                    [key](HWND box) { win::testing::keyDown(box, key); });
    }

    HWND caller = 0;
};

bool quitPending(MSG* msg) {
    return PeekMessage(msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE) && msg->message == WM_QUIT;
}

TEST_F(InfoBox, is_a_320_by_244_window_in_the_middle_of_the_screen_named_kelvrix_info) {
    const Shown run = showAndPress();
    ASSERT_NE(run.seen.window, 0);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - 320) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - 244) / 2;
    EXPECT_EQ(run.seen.rect.left, left);
    EXPECT_EQ(run.seen.rect.top, top);
    EXPECT_EQ(run.seen.rect.right, left + 320);
    EXPECT_EQ(run.seen.rect.bottom, top + 244);
    EXPECT_EQ(run.seen.text, "Kelvrix Info");
    EXPECT_EQ(run.result, 0);
    EXPECT_FALSE(run.timedOut);
}

// The four lines: red text with a black copy two pixels right and one down, centred in 240
// pixels from x 39; between the icons, so only x 33..287 is looked at.
struct TextLine {
    const char* name;
    int top, bottom; // rows of the red line that belong to it alone
};
const TextLine lines[] = {
    {"title", 0, 20}, {"version", 20, 40}, {"notice", 205, 224}, {"banner", 224, 244}};

TEST_F(InfoBox, draws_each_text_in_red_over_a_black_shadow_centred_on_its_line) {
    const Shown run = showAndPress();
    ASSERT_EQ(run.seen.pixels.size(), 320u * 244u);
    for (const TextLine& line : lines) {
        SCOPED_TRACE(line.name);
        int reds = 0, shadowed = 0, minX = 320, maxX = -1;
        for (int y = line.top; y < line.bottom; ++y)
            for (int x = 33; x < 288; ++x) {
                if (run.seen.at(x, y) != red) continue;
                ++reds;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                // Under every red pixel lies the shadow's copy of it, unless red covers it.
                if (x + 2 < 320 && y + 1 < 244) {
                    const COLORREF under = run.seen.at(x + 2, y + 1);
                    shadowed += under == black || under == red;
                }
            }
        EXPECT_GT(reds, 40);
        EXPECT_GT(shadowed, reds * 9 / 10);
        EXPECT_GT(run.seen.count(black, 33, line.top, 288, line.bottom), 20);
        EXPECT_NEAR((minX + maxX) / 2.0, 39 + 120, 3.0) << "centred in 39..279";
    }
}

TEST_F(InfoBox, null_texts_leave_their_lines_empty_and_the_banner_stays) {
    const Shown run =
        show(0, nullptr, nullptr, nullptr, [](HWND box) { win::testing::keyDown(box, VK_SPACE); });
    ASSERT_EQ(run.seen.pixels.size(), 320u * 244u);
    for (const TextLine& line : lines) {
        SCOPED_TRACE(line.name);
        const int reds = run.seen.count(red, 33, line.top, 288, line.bottom);
        if (std::string(line.name) == "banner")
            EXPECT_GT(reds, 40);
        else
            EXPECT_EQ(reds, 0);
    }
    EXPECT_EQ(run.result, 0);
}

TEST_F(InfoBox, a_text_wider_than_its_line_is_cut_on_both_sides) {
    const std::string wide(80, 'W');
    const Shown run =
        show(0, wide.c_str(), nullptr, nullptr, [](HWND box) { win::testing::keyDown(box, 'Q'); });
    ASSERT_EQ(run.seen.pixels.size(), 320u * 244u);
    EXPECT_GT(run.seen.count(red, 39, 0, 41, 20), 0) << "the line reaches its left edge";
    EXPECT_GT(run.seen.count(red, 277, 0, 279, 20), 0) << "and its right edge";
    EXPECT_EQ(run.seen.count(red, 33, 0, 39, 20), 0);
    EXPECT_EQ(run.seen.count(red, 279, 0, 288, 20), 0);
}

TEST_F(InfoBox, the_emblem_sits_on_the_screen_beneath_with_its_transparent_pixels_showing_it) {
    const Shown run = showAndPress();
    ASSERT_EQ(run.seen.pixels.size(), 320u * 244u);
    int visible = 0, seeThrough = 0;
    for (std::size_t i = 0; i < kxdialog::emblemRunCount; ++i) {
        const kxdialog::EmblemRun& r = kxdialog::emblemRuns[i];
        for (int j = 0; j < r.byteCount; ++j) {
            const unsigned pair = r.pixels[j];
            const unsigned nibbles[2] = {pair >> 4, pair & 0x0F};
            for (int half = 0; half < 2; ++half) {
                const COLORREF shown = run.seen.at(40 + 2 * (r.column + j) + half, 204 - r.row);
                if (nibbles[half] == kxdialog::emblemTransparent) {
                    seeThrough += 1;
                    ASSERT_EQ(shown, deskColour) << "run " << i;
                } else {
                    visible += 1;
                    ASSERT_EQ(shown, kxdialog::emblemPalette[nibbles[half]]) << "run " << i;
                }
            }
        }
    }
    EXPECT_GT(visible, 10000);
    EXPECT_GT(seeThrough, 100);
    // The box has no background of its own: beside the emblem the grey window shows.
    EXPECT_EQ(run.seen.at(300, 120), deskColour);
    EXPECT_EQ(run.seen.at(20, 120), deskColour);
}

TEST_F(InfoBox, icon_zero_draws_the_librarys_icon_in_the_corners_and_gives_it_back) {
    showAndPress(); // the first call gives the class its icon, which stays with the class
    const int iconsBefore = detail::liveHandles(detail::HandleKind::Icon);
    const Shown run = showAndPress();
    ASSERT_EQ(run.seen.pixels.size(), 320u * 244u);
    const std::vector<std::uint32_t> icon = kxdialog::infoIconPixels();
    const POINT corners[] = {{0, 0}, {288, 0}, {0, 212}, {288, 212}};
    for (POINT c : corners)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t p = icon[static_cast<std::size_t>(y * 32 + x)];
                const COLORREF want = (p >> 24) == 0
                                          ? deskColour
                                          : RGB(static_cast<BYTE>(p >> 16),
                                                static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
                ASSERT_EQ(run.seen.at(c.x + x, c.y + y), want)
                    << "corner " << c.x << "," << c.y << " at " << x << "," << y;
            }
    EXPECT_EQ(detail::liveHandles(detail::HandleKind::Icon), iconsBefore)
        << "loaded for the call, released";
}

TEST_F(InfoBox, a_callers_icon_is_drawn_and_left_to_the_caller) {
    std::vector<std::uint32_t> argb(32 * 32, 0xFFFF00FFu);
    argb[16 * 32 + 16] = 0x00000000u;
    registerIcon(moduleInstance("info_box_tests"), 5, 32, 32, argb.data());
    const HICON icon = LoadIcon(moduleInstance("info_box_tests"), MAKEINTRESOURCE(5));
    ASSERT_NE(icon, 0);
    const Shown run = show(icon, "Orvial Orgel", "Version 1.0", nullptr,
                           [](HWND box) { win::testing::keyDown(box, 'X'); });
    ASSERT_EQ(run.seen.pixels.size(), 320u * 244u);
    for (POINT c : {POINT{0, 0}, POINT{288, 0}, POINT{0, 212}, POINT{288, 212}}) {
        EXPECT_EQ(run.seen.at(c.x + 1, c.y + 1), RGB(255, 0, 255));
        EXPECT_EQ(run.seen.at(c.x + 16, c.y + 16), deskColour) << "its transparent pixel";
    }
    // Still the caller's: it draws.
    const HDC dc = GetDC(caller);
    EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
    ReleaseDC(caller, dc);
    EXPECT_TRUE(DestroyIcon(icon));
}

// Every way the box closes, each on its own: a key, a button released anywhere (the capture
// brings the release from the caller's window to the box), Alt+F4 and WM_CLOSE.
struct Closing {
    const char* name;
    std::function<void(HWND box, HWND caller)> act;
};

void PrintTo(const Closing& closing, std::ostream* os) {
    *os << closing.name;
}

class InfoBoxCloses : public InfoBox, public ::testing::WithParamInterface<Closing> {};

TEST_P(InfoBoxCloses, and_returns_zero_with_the_box_gone_and_no_quit_left_for_the_caller) {
    const HWND callerWindow = caller;
    const Closing& closing = GetParam();
    const Shown run = show(0, "Orvial Set-Up", "Version 1.0", nullptr,
                           [&closing, callerWindow](HWND box) { closing.act(box, callerWindow); });
    EXPECT_EQ(run.result, 0);
    EXPECT_FALSE(run.timedOut) << "the box did not close";
    EXPECT_FALSE(run.boxLeftOpen);
    EXPECT_EQ(GetCapture(), 0);
    MSG msg;
    EXPECT_FALSE(quitPending(&msg)) << "the box's quit message stays in its own loop";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InfoBoxCloses,
    ::testing::Values(
        Closing{"letter_key", [](HWND box, HWND) { win::testing::keyDown(box, 'K'); }},
        Closing{"escape", [](HWND box, HWND) { win::testing::keyDown(box, VK_ESCAPE); }},
        Closing{"f1", [](HWND box, HWND) { win::testing::keyDown(box, VK_F1); }},
        Closing{"left_release_on_the_box",
                [](HWND box, HWND) {
                    win::testing::mouseDown(box, 100, 100);
                    win::testing::mouseUp(box, 100, 100);
                }},
        Closing{"left_release_over_another_window",
                [](HWND, HWND caller) { win::testing::mouseUp(caller, 5, 5); }},
        Closing{"right_release_over_another_window",
                [](HWND, HWND caller) { win::testing::mouseUp(caller, 700, 500, 1); }},
        Closing{"middle_release", [](HWND box, HWND) { win::testing::mouseUp(box, 10, 10, 2); }},
        Closing{"alt_f4",
                [](HWND box, HWND) {
                    PostMessage(box, WM_SYSKEYDOWN, VK_F4, 0x20000001); // Alt is down
                    win::testing::pumpMessages();
                }},
        Closing{"wm_close", [](HWND box, HWND) { PostMessage(box, WM_CLOSE, 0, 0); }}),
    [](const ::testing::TestParamInfo<Closing>& info) { return std::string(info.param.name); });

TEST_F(InfoBox, holding_a_button_moving_the_mouse_or_other_alt_keys_leave_it_open) {
    bool openAfterAll = false;
    const Shown run = show(0, "Orvial Set-Up", nullptr, nullptr, [&openAfterAll](HWND box) {
        win::testing::mouseDown(box, 50, 50);
        win::testing::mouseDown(box, 50, 50, 1);
        win::testing::mouseMove(box, 60, 70);
        PostMessage(box, WM_SYSKEYDOWN, 'X', 0x20000001); // Alt+X
        PostMessage(box, WM_SYSKEYDOWN, VK_F4,
                    0x00000001); // F4 reported as a system key without Alt
        win::testing::keyUp(box, 'A');
        win::testing::pumpMessages();
        openAfterAll = IsWindow(box) && GetCapture() == box;
        win::testing::mouseUp(box, 50, 50);
    });
    EXPECT_TRUE(openAfterAll);
    EXPECT_FALSE(run.timedOut);
    EXPECT_FALSE(run.boxLeftOpen);
}

TEST_F(InfoBox, a_second_call_behaves_like_the_first_and_leaks_no_icon) {
    const Shown first = showAndPress();
    const int iconsBefore = detail::liveHandles(detail::HandleKind::Icon);
    const Shown second = showAndPress('B');
    showAndPress(VK_RETURN);
    for (const Shown* run : {&first, &second}) {
        EXPECT_EQ(run->result, 0);
        EXPECT_FALSE(run->timedOut);
        EXPECT_FALSE(run->boxLeftOpen);
        EXPECT_NE(run->seen.window, 0);
    }
    EXPECT_EQ(first.seen.pixels, second.seen.pixels) << "the same picture again";
    EXPECT_EQ(detail::liveHandles(detail::HandleKind::Icon), iconsBefore);
}

TEST_F(InfoBox, the_callers_window_is_served_while_the_box_is_open) {
    PostMessage(caller, WM_USER + 1, 0, 0);
    const HWND callerWindow = caller;
    const Shown run = show(0, "Orvial Set-Up", nullptr, nullptr, [callerWindow](HWND box) {
        PostMessage(callerWindow, WM_USER + 2, 0, 0);
        PostMessage(box, WM_KEYDOWN, 'A', 1);
    });
    const std::vector<UINT> expected{WM_USER + 1, WM_USER + 2};
    EXPECT_EQ(run.callerMessages, expected);
    EXPECT_FALSE(run.timedOut);
}

TEST_F(InfoBox, a_quit_message_of_the_caller_closes_the_box_and_reaches_the_callers_loop) {
    const Shown run = show(0, "Orvial Set-Up", nullptr, nullptr, [](HWND) { PostQuitMessage(7); });
    EXPECT_EQ(run.result, 0);
    EXPECT_FALSE(run.timedOut);
    EXPECT_FALSE(run.boxLeftOpen) << "no box left behind without its loop";
    EXPECT_EQ(GetCapture(), 0);
    MSG msg;
    ASSERT_TRUE(quitPending(&msg));
    EXPECT_EQ(msg.wParam, 7);
}

} // namespace
