#include "scratch_folder.h"
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace win;

namespace {

LRESULT parentProc(HWND h, UINT m, WPARAM w, LPARAM l);
std::vector<std::pair<int, int>> notifications; // (control id, code)

LRESULT parentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) notifications.emplace_back(w, HIWORD(l));
    return DefWindowProc(h, m, w, l);
}

class ListBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASS wc;
        wc.lpfnWndProc = parentProc;
        wc.lpszClassName = "ListBoxTestParent";
        RegisterClass(&wc); // a second registration fails; the first one stays
        parent = CreateWindow("ListBoxTestParent", "Test", WS_OVERLAPPED | WS_CAPTION, 0, 0, 400,
                              300, 0, 0, 0, nullptr);
        list = CreateWindow("LISTBOX", "Liste",
                            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT |
                                LBS_USETABSTOPS,
                            17, 49, 314, 218, parent, 300, 0, nullptr);
        notifications.clear();
    }
    void TearDown() override { DestroyWindow(parent); }

    int add(const std::string& s) {
        return static_cast<int>(
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str())));
    }
    std::string text(int i) {
        char buf[256] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
            out.push_back(text(i));
        return out;
    }
    int find(int start, const std::string& prefix) {
        return static_cast<int>(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(start),
                                            reinterpret_cast<LPARAM>(prefix.c_str())));
    }

    HWND parent = 0;
    HWND list = 0;
};

TEST_F(ListBoxTest, sorts_rows_of_each_kind_together_ignoring_case) {
    for (const char* row : {"Stimmen\t\tPitch: 2", "Kanal\t10    \tPtch   ", "hall\tRaum 1",
                            "Kanäle\t", "Kanal\t  5    \tSt", "Chorus\tL64", "Drum\t      36\tT",
                            "Drum\t      27\t", "CHORUS\tR3"})
        add(row);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Chorus\tL64", "CHORUS\tR3", "Drum\t      27\t",
                                                "Drum\t      36\tT", "hall\tRaum 1",
                                                "Kanal\t  5    \tSt", "Kanal\t10    \tPtch   ",
                                                "Kanäle\t", "Stimmen\t\tPitch: 2"}));
}

TEST_F(ListBoxTest, add_returns_the_sorted_index_and_keeps_the_selection_on_its_row) {
    EXPECT_EQ(add("b"), 0);
    SendMessage(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(add("a"), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(text(1), "b");
    EXPECT_EQ(add("c"), 2);
}

TEST_F(ListBoxTest, findstring_is_a_case_insensitive_prefix_search_that_wraps) {
    for (const char* row : {"Kanal\t  1", "Kanal\t  2", "Kanäle\t", "Hall\tEcho"})
        add(row);
    struct Case {
        int start;
        const char* prefix;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{-1, "kanal\t  2", 2},
                                           {-1, "KANÄLE", 3},
                                           {-1, "kanäle", 3},
                                           {-1, "hall", 0},
                                           {1, "Kanal", 2},
                                           {2, "Kanal", 1},
                                           {-1, "Chorus", -1},
                                           {-1, "", 0}})
        EXPECT_EQ(find(c.start, c.prefix), c.expected) << c.prefix << " from " << c.start;
}

// A C3 lead byte folds only the byte right after it, and only U+00C0..U+00DE without the
// multiplication sign; the order is that of the folded bytes.
TEST_F(ListBoxTest, sorts_and_finds_latin1_letters_by_their_folded_bytes) {
    for (const char* row :
         {"\xC3\xC3"
          "B",
          "\xC3\xB7", "\xC3\x84pfel", "\xC3\x97", "a\xC3", "\xC3\x96l", "\xC3\xA4", "\xC3\x9F",
          "\xC3\xC3"
          "a"})
        add(row);
    EXPECT_EQ(rows(), (std::vector<std::string>{"a\xC3", "×", "ß", "ä", "Äpfel", "Öl", "÷",
                                                "\xC3\xC3"
                                                "a",
                                                "\xC3\xC3"
                                                "B"}));
    struct Case {
        const char* prefix;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{"ä", 3},
                                           {"äP", 4},
                                           {"ÄPFEL", 4},
                                           {"ö", 5},
                                           {"\xC3\xC3"
                                            "b",
                                            8},
                                           {"\xC3\xB7", 6},
                                           {"\xC3\x97", 1},
                                           {"A\xC3", 0},
                                           {"a\xC3\xA4", -1}})
        EXPECT_EQ(find(-1, c.prefix), c.expected) << c.prefix;
}

TEST_F(ListBoxTest, delete_and_reset_and_out_of_range_requests) {
    for (const char* row : {"a", "b", "c"})
        add(row);
    SendMessage(list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1); // still on "c"
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 7, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    char buf[8] = "x";
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(buf)), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, program_changes_do_not_notify_but_a_user_choice_does) {
    for (const char* row : {"a", "b"})
        add(row);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    EXPECT_TRUE(notifications.empty());
    win::testing::chooseItem(list, 0);
    win::testing::doubleClickItem(list, 1);
    EXPECT_EQ(notifications, (std::vector<std::pair<int, int>>{
                                 {300, LBN_SELCHANGE}, {300, LBN_SELCHANGE}, {300, LBN_DBLCLK}}));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

// A list that is not shown yet scrolls its selection into view when it is shown, as one that is
// shown scrolls at once: both show the same rows, and they are not the first rows.
TEST_F(ListBoxTest, a_selection_made_while_hidden_is_in_view_once_the_list_is_shown) {
    for (int i = 10; i < 70; ++i)
        add("Zeile " + std::to_string(i));
    SendMessage(list, LB_SETCURSEL, 55, 0);
    ShowWindow(parent, SW_SHOW);
    win::testing::pumpMessages();
    const std::string folder = orvtest::scratchFolder();
    auto picture = [&](const std::string& name) {
        const std::string file = folder + "/orvial-listbox-" + name + ".png";
        EXPECT_TRUE(win::testing::saveScreenshot(list, file));
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::remove(file.c_str());
        return bytes;
    };
    const std::string shownLater = picture("later");
    SendMessage(list, LB_SETCURSEL, 0, 0);
    const std::string top = picture("top");
    SendMessage(list, LB_SETCURSEL, 55, 0);
    win::testing::pumpMessages();
    const std::string shownAtOnce = picture("at-once");
    EXPECT_FALSE(shownLater.empty());
    EXPECT_EQ(shownLater, shownAtOnce);
    EXPECT_NE(shownLater, top);
}

// A list with the focus shows its caret as the dotted rectangle around the current row, on the
// navy of a selected row as well; without the focus it shows none.
TEST_F(ListBoxTest, the_list_with_the_focus_shows_a_dotted_rectangle_around_its_current_row) {
    const HWND other = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 340, 49, 40, 20,
                                    parent, 301, 0, nullptr);
    for (const char* row : {"Kanal", "Drum", "Hall"})
        add(row);
    ShowWindow(parent, SW_SHOW);
    for (const int row : {-1, 1}) {
        SCOPED_TRACE(row < 0 ? "nothing selected" : "second row selected");
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SetFocus(other);
        const win::testing::Shown without = win::testing::shownPixels(list);
        SetFocus(list);
        const win::testing::Shown with = win::testing::shownPixels(list);
        ASSERT_EQ(with.width, without.width);
        ASSERT_EQ(with.height, without.height);
        // Where the two differ: a row-high box nearly as wide as the list.
        int left = with.width, right = -1, top = with.height, bottom = -1;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x)
                if (with.at(x, y) != without.at(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "the focus changed nothing";
        EXPECT_GT(right - left, with.width / 2);
        EXPECT_GT(bottom - top, 6);
        EXPECT_LT(bottom - top, 40);
        // Dotted: along its top line the colour changes from nearly every pixel to the next.
        int alternations = 0;
        for (int x = left; x < right; ++x)
            alternations += with.at(x, top) != with.at(x + 1, top);
        EXPECT_GT(alternations, (right - left) * 3 / 4);
        // Around the current row: the second row's box starts below the first row.
        if (row == 1)
            EXPECT_GT(top, 6);
        else
            EXPECT_LT(top, 6);
    }
}

} // namespace
