#include "core/config.h"
#include "win/dirlist.h"
#include "win/files.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace win;
namespace fs = std::filesystem;

namespace {

constexpr int listId = 115;
constexpr int pathId = 121;

// A folder tree with mixed-case names, a list box and a path static on a window.
class DirListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("orvdirlist-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Lieder" / "Alt");
        fs::create_directories(root / "sub");
        for (const char* f : {"a.orv", "B.ORV", "c.mid", "d.syx", "noext", ".versteckt.orv"})
            std::ofstream(root / f) << "x";
        std::ofstream(root / "Lieder" / "Song.Mid") << "x";
        home = fs::current_path();
        dos = "c:" + root.string();
        for (char& c : dos)
            if (c == '/') c = '\\';

        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "DirListTestParent";
        RegisterClass(&wc);
        parent = CreateWindow("DirListTestParent", "Test", WS_OVERLAPPED, 0, 0, 300, 300, 0, 0, 0,
                              nullptr);
        CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, 0, 0, 200, 200,
                     parent, listId, 0, nullptr);
        CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 210, 200, 20, parent, pathId, 0,
                     nullptr);
    }
    void TearDown() override {
        DestroyWindow(parent);
        char back[4096] = {};
        std::string homeDos = "c:" + home.string() + "/*.*";
        std::strcpy(back, homeDos.c_str());
        EXPECT_TRUE(DlgDirList(0, back, 0, 0, 0));
        fs::remove_all(root);
    }

    // DlgDirList on a copy of the pattern; what it leaves in the buffer goes to leftPattern.
    BOOL list(const std::string& pattern, UINT type = DDL_DIRECTORY | DDL_DRIVES) {
        char buffer[256] = {};
        std::strcpy(buffer, pattern.c_str());
        const BOOL ok = DlgDirList(parent, buffer, listId, pathId, type);
        leftPattern = buffer;
        return ok;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendDlgItemMessage(parent, listId, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[256] = {};
            SendDlgItemMessage(parent, listId, LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    std::string shownPath() const {
        char buf[256] = {};
        GetDlgItemText(parent, pathId, buf, sizeof buf);
        return buf;
    }
    std::string lower(std::string s) const {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    int rowOf(const std::string& text) const {
        const std::vector<std::string> r = rows();
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i] == text) return static_cast<int>(i);
        return -1;
    }

    fs::path root, home;
    std::string dos; // root as a DOS path, "c:\tmp\..."
    std::string leftPattern;
    HWND parent = 0;
};

TEST_F(DirListTest, lists_matching_files_subdirectories_parent_and_drives_and_moves_there) {
    ASSERT_TRUE(list(dos + "\\*.orv"));
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"[-c-]", "[..]", "[lieder]", "[sub]", "a.orv", "b.orv"}));
    EXPECT_EQ(shownPath(), lower(dos));
    EXPECT_EQ(getCurrentDosDirectory(), lower(dos));
    EXPECT_EQ(leftPattern, "*.orv"); // only the pattern is left
}

TEST_F(DirListTest, filters_files_by_a_dos_pattern_without_regard_to_case) {
    struct Case {
        const char* pattern;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"*.ORV", {"a.orv", "b.orv"}},
        {"?.mid", {"c.mid"}},
        {"b*", {"b.orv"}},
        {"*.*", {"a.orv", "b.orv", "c.mid", "d.syx", "noext"}},
        {"*.txt", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(list(dos + "\\" + c.pattern, DDL_READWRITE)) << c.pattern;
        EXPECT_EQ(rows(), c.files) << c.pattern;
    }
}

TEST_F(DirListTest, moves_by_relative_names_and_finds_directories_whatever_their_case) {
    ASSERT_TRUE(list(dos + "\\*.orv"));
    ASSERT_TRUE(list("LIEDER\\*.mid"));
    EXPECT_EQ(shownPath(), lower(dos) + "\\lieder");
    EXPECT_EQ(rows(), (std::vector<std::string>{"[-c-]", "[..]", "[alt]", "song.mid"}));
    EXPECT_TRUE(dosExists("SONG.MID")) << "a relative name is taken from the listed directory";

    ASSERT_TRUE(list("..\\*.syx"));
    EXPECT_EQ(shownPath(), lower(dos));
    EXPECT_EQ(rowOf("d.syx") >= 0, true);

    // A bare directory name moves into it and lists everything.
    ASSERT_TRUE(list("sub"));
    EXPECT_EQ(shownPath(), lower(dos) + "\\sub");
    EXPECT_EQ(leftPattern, "*.*");

    ASSERT_TRUE(list("c:\\*.*"));
    EXPECT_EQ(shownPath(), "c:\\");
    EXPECT_EQ(rowOf("[..]"), -1); // the root has no parent
}

TEST_F(DirListTest, a_missing_directory_fails_and_changes_nothing) {
    ASSERT_TRUE(list(dos + "\\*.orv"));
    const std::vector<std::string> before = rows();
    for (const char* pattern : {"fehlt\\*.orv", "q:\\*.orv", "a.orv\\*.*"}) {
        EXPECT_FALSE(list(pattern)) << pattern;
        EXPECT_EQ(leftPattern, pattern) << "the pattern stays as it was";
        EXPECT_EQ(rows(), before) << pattern;
        EXPECT_EQ(shownPath(), lower(dos)) << pattern;
        EXPECT_EQ(getCurrentDosDirectory(), lower(dos)) << pattern;
    }
}

TEST_F(DirListTest, a_mapped_drive_is_listed_and_can_be_entered) {
    const fs::path config = root / "config";
    fs::create_directories(config / "orvial");
    fs::create_directories(root / "daten");
    std::ofstream(root / "daten" / "e.orv") << "x";
    std::ofstream(config / "orvial" / "win.ini")
        << "[drives]\nd=" << (root / "daten").string() << "\n";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    detail::reloadConfig();

    ASSERT_TRUE(list(dos + "\\*.orv"));
    EXPECT_GE(rowOf("[-d-]"), 0);
    ASSERT_TRUE(list("d:*.orv"));
    EXPECT_EQ(shownPath(), "d:\\");
    EXPECT_GE(rowOf("e.orv"), 0);
    // Each drive keeps its own directory: back on c: the listing is where c: was left.
    ASSERT_TRUE(list("c:*.orv"));
    EXPECT_EQ(shownPath(), lower(dos));

    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    detail::reloadConfig();
}

TEST_F(DirListTest, select_tells_directories_and_drives_from_files) {
    ASSERT_TRUE(list(dos + "\\*.orv"));
    struct Case {
        const char* row;
        BOOL isPlace;
        const char* buffer;
    };
    const Case cases[] = {
        {"[sub]", TRUE, "sub\\"},
        {"[..]", TRUE, "..\\"},
        {"[-c-]", TRUE, "c:"},
        {"a.orv", FALSE, "a.orv"},
    };
    for (const Case& c : cases) {
        const int row = rowOf(c.row);
        ASSERT_GE(row, 0) << c.row;
        SendDlgItemMessage(parent, listId, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        char buffer[128] = "alt";
        EXPECT_EQ(DlgDirSelect(parent, buffer, listId), c.isPlace) << c.row;
        EXPECT_STREQ(buffer, c.buffer);
    }
    SendDlgItemMessage(parent, listId, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    char buffer[128] = "alt";
    EXPECT_FALSE(DlgDirSelect(parent, buffer, listId));
    EXPECT_STREQ(buffer, "");
}

} // namespace
