#include "core/config.h"
#include "win/dirlist.h"
#include "win/files.h"
#include "win/kernel.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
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
              (std::vector<std::string>{"[-c-]", "[..]", "[Lieder]", "[sub]", "a.orv", "B.ORV"}))
        << "names as the host spells them";
    EXPECT_EQ(shownPath(), dos);
    EXPECT_EQ(getCurrentDosDirectory(), dos);
    EXPECT_EQ(leftPattern, "*.orv"); // only the pattern is left
}

TEST_F(DirListTest, filters_files_by_dos_patterns_without_regard_to_case) {
    struct Case {
        const char* pattern;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"*.ORV", {"a.orv", "B.ORV"}},
        {"?.mid", {"c.mid"}},
        {"b*", {"B.ORV"}},
        {"*.*", {"a.orv", "B.ORV", "c.mid", "d.syx", "noext"}},
        {"*.txt", {}},
        // Several joined by ";": a file that any of them takes, once.
        {"*.MID;*.syx", {"c.mid", "d.syx"}},
        {"a*;*.orv;;noext", {"a.orv", "B.ORV", "noext"}},
        {"*.txt;*.wav", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(list(dos + "\\" + c.pattern, DDL_READWRITE)) << c.pattern;
        EXPECT_EQ(rows(), c.files) << c.pattern;
    }
}

TEST_F(DirListTest, moves_by_relative_names_and_finds_directories_whatever_their_case) {
    ASSERT_TRUE(list(dos + "\\*.orv"));
    ASSERT_TRUE(list("LIEDER\\*.mid"));
    EXPECT_EQ(shownPath(), dos + "\\Lieder") << "the directory entered, as the host spells it";
    EXPECT_EQ(rows(), (std::vector<std::string>{"[-c-]", "[..]", "[Alt]", "Song.Mid"}));
    EXPECT_TRUE(dosExists("SONG.MID")) << "a relative name is taken from the listed directory";

    ASSERT_TRUE(list("..\\*.syx"));
    EXPECT_EQ(shownPath(), dos);
    EXPECT_EQ(rowOf("d.syx") >= 0, true);

    // A bare directory name moves into it and lists everything.
    ASSERT_TRUE(list("sub"));
    EXPECT_EQ(shownPath(), dos + "\\sub");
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
        EXPECT_EQ(shownPath(), dos) << pattern;
        EXPECT_EQ(getCurrentDosDirectory(), dos) << pattern;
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
    EXPECT_EQ(shownPath(), dos);

    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    detail::reloadConfig();
}

// As in DOS, ".." at a drive's root stays there: a mapped drive never reaches past its folder.
TEST_F(DirListTest, dot_dot_stays_inside_a_mapped_drive) {
    const fs::path config = root / "config";
    fs::create_directories(config / "orvial");
    fs::create_directories(root / "daten" / "sub");
    std::ofstream(root / "daten" / "e.orv") << "x";
    std::ofstream(root / "draussen.orv") << "x";
    std::ofstream(config / "orvial" / "win.ini")
        << "[drives]\nd=" << (root / "daten").string() << "\n";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    detail::reloadConfig();

    const std::string drive = (root / "daten").string();
    struct Case {
        const char* dos;
        std::string host;
    } cases[] = {
        {"d:\\..\\e.orv", drive + "/e.orv"},
        {"d:\\..\\..\\..\\draussen.orv", drive + "/draussen.orv"},
        {"d:\\sub\\..\\..\\e.orv", drive + "/e.orv"},
        {"d:\\sub\\.\\..\\e.orv", drive + "/e.orv"},
        {"d:..\\e.orv", drive + "/e.orv"},
        {"c:\\..\\..\\etc", "/etc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hostPath(c.dos), c.host) << c.dos;
    EXPECT_TRUE(dosExists("d:\\..\\e.orv"));
    EXPECT_FALSE(dosExists("d:\\..\\draussen.orv")) << "the file beside the drive's folder";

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

    // 127 bytes fit the buffer; a name that would not is not handed out cut.
    const std::pair<std::string, std::string> longRows[] = {
        {"[" + std::string(126, 'v') + "]", std::string(126, 'v') + "\\"},
        {"[" + std::string(127, 'v') + "]", ""},
        {std::string(128, 'f'), ""},
    };
    for (const auto& [row, gives] : longRows) {
        const LRESULT at = SendDlgItemMessage(parent, listId, LB_ADDSTRING, 0,
                                              reinterpret_cast<LPARAM>(row.c_str()));
        SendDlgItemMessage(parent, listId, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        char into[128 + 8];
        std::memset(into, 'X', sizeof into);
        DlgDirSelect(parent, into, listId);
        EXPECT_EQ(std::string(into), gives) << row.size();
        EXPECT_EQ(into[128], 'X');
    }
}

} // namespace

namespace {

// The drive map of win.ini pointed at folders of the test for as long as it lives.
class MappedDrives {
  public:
    MappedDrives(const fs::path& folder, const std::string& lines) {
        fs::create_directories(folder / "orvial");
        std::ofstream(folder / "orvial" / "win.ini") << "[drives]\n" << lines;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        had_ = old != nullptr;
        saved_ = old ? old : "";
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        detail::reloadConfig();
    }
    ~MappedDrives() {
        if (had_)
            ::setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        detail::reloadConfig();
    }

  private:
    bool had_ = false;
    std::string saved_;
};

} // namespace

TEST_F(DirListTest, a_drive_box_lists_every_drive_selects_the_current_one_and_gives_it_back) {
    fs::create_directories(root / "daten");
    const MappedDrives map(root / "config", "a=" + (root / "daten").string() + "\n" +
                                                "e=" + (root / "daten").string() + "\n");
    constexpr int comboId = 130;
    CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 240, 100, 80, parent,
                 comboId, 0, nullptr);
    ASSERT_TRUE(list(dos + "\\*.*"));
    char spec[128] = "e:*.*";
    ASSERT_TRUE(DlgDirListComboBox(parent, spec, comboId, pathId, DDL_DRIVES));
    std::vector<std::string> items;
    char text[64];
    for (int i = 0; i < SendDlgItemMessage(parent, comboId, CB_GETCOUNT, 0, 0); ++i) {
        SendDlgItemMessage(parent, comboId, CB_GETLBTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"[-a-]", "[-c-]", "[-e-]"})) << "drives alone";
    EXPECT_EQ(SendDlgItemMessage(parent, comboId, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(shownPath(), "e:\\");
    EXPECT_EQ(dosGetDisk(), 4);

    // The drive box's own search: the prefix in any case.
    EXPECT_EQ(SendDlgItemMessage(parent, comboId, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("[-A-]")),
              0);
    SendDlgItemMessage(parent, comboId, CB_SETCURSEL, 0, 0);
    char buffer[128] = "alt";
    EXPECT_TRUE(DlgDirSelectComboBox(parent, buffer, comboId));
    EXPECT_STREQ(buffer, "a:");
}

TEST_F(DirListTest, the_current_drive_keeps_a_directory_for_each_drive) {
    fs::create_directories(root / "daten" / "tief");
    const MappedDrives map(root / "config", "d=" + (root / "daten").string() + "\n");
    ASSERT_TRUE(list("d:\\tief\\*.*"));
    ASSERT_TRUE(list(dos + "\\*.*"));
    EXPECT_EQ(dosGetDisk(), 2);
    char dir[256];
    ASSERT_TRUE(dosGetCurDir(4, dir, sizeof dir));
    EXPECT_STREQ(dir, "tief");
    ASSERT_TRUE(dosGetCurDir(0, dir, sizeof dir));
    EXPECT_EQ("c:\\" + std::string(dir), dos);
    EXPECT_FALSE(dosGetCurDir(0, dir, 3)) << "a buffer too small is refused, not overrun";

    ASSERT_TRUE(dosSetDisk(3));
    EXPECT_EQ(getCurrentDosDirectory(), "d:\\tief");
    EXPECT_TRUE(dosExists("..\\tief")) << "relative names are taken from the drive's directory";
    EXPECT_FALSE(dosSetDisk(16)) << "q: is not mapped";
    EXPECT_EQ(dosGetDisk(), 3);
}

TEST_F(DirListTest, a_search_finds_matching_names_without_regard_to_case_one_at_a_time) {
    struct Case {
        std::string pattern;
        int attributes;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"*.orv", 0, {"B.ORV", "a.orv"}},
        {"*.*", 0, {"B.ORV", "a.orv", "c.mid", "d.syx", "noext"}},
        {"?.MID", 0, {"c.mid"}},
        {"noext.*", 0, {"noext"}},
        {"*", FA_DIREC, {"B.ORV", "Lieder", "a.orv", "c.mid", "d.syx", "noext", "sub"}},
        {"*.orv", FA_HIDDEN, {".versteckt.orv", "B.ORV", "a.orv"}},
        {dos + "\\LIEDER\\*.mid", 0, {"Song.Mid"}},
        {"*.txt", 0, {}},
        {dos + "\\fehlt\\*.*", 0, {}},
    };
    ASSERT_TRUE(list(dos + "\\*.*"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::vector<std::string> found;
        DosFind f;
        for (int r = dosFindFirst(c.pattern.c_str(), &f, c.attributes); r == 0; r = dosFindNext(&f))
            found.push_back(f.name);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(errno, ENOENT);
    }
}

TEST_F(DirListTest, the_existence_test_tells_a_missing_name_from_a_barred_way) {
    fs::create_directories(root / "leer");
    fs::create_directory_symlink("schleife", root / "schleife");
    const MappedDrives map(root / "config", "d=" + (root / "leer").string() + "\n" +
                                                "e=" + (root / "weg").string() + "\n");
    struct Case {
        std::string name;
        int result; // 0, ENOENT or EACCES
        int attributes;
    };
    const Case cases[] = {
        {dos + "\\A.ORV", 0, FA_ARCH},
        {dos + "\\lieder", 0, FA_DIREC},
        {"d:\\", 0, FA_DIREC},
        {dos + "\\fehlt.orv", ENOENT, -1},
        {dos + "\\fehlt\\a.orv", ENOENT, -1},
        {dos + "\\a.orv\\b.orv", ENOENT, -1}, // a file on the way is no directory
        {dos + "\\schleife\\a.orv", EACCES, -1},
        {"e:\\", EACCES, -1}, // mapped, but its folder is gone: not ready
        {"q:\\", EACCES, -1}, // not mapped at all
        {dos + "\\" + std::string(300, 'n'), EACCES, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        const int r = dosAccess(c.name.c_str());
        EXPECT_EQ(r, c.result == 0 ? 0 : -1);
        if (c.result) {
            EXPECT_EQ(errno, c.result);
        }
        const int attributes = dosGetAttributes(c.name.c_str());
        EXPECT_EQ(attributes < 0 ? -1 : attributes & (FA_DIREC | FA_ARCH), c.attributes);
    }
    if (::geteuid() != 0) { // the superuser passes through any rights
        fs::create_directories(root / "gesperrt");
        std::ofstream(root / "gesperrt" / "x.orv") << "x";
        fs::permissions(root / "gesperrt", fs::perms::none);
        errno = 0;
        EXPECT_EQ(dosAccess((dos + "\\gesperrt\\x.orv").c_str()), -1);
        EXPECT_EQ(errno, EACCES);
        fs::permissions(root / "gesperrt", fs::perms::owner_all);
    }
}

TEST(WindowsDirectory, is_the_platforms_configuration_folder_written_dos_style) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/Orvial Konfig", 1);
    char buffer[128] = {};
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 27u);
    EXPECT_STREQ(buffer, "c:\\tmp\\Orvial Konfig\\orvial");
    char tiny[8] = "alt";
    EXPECT_EQ(GetWindowsDirectory(tiny, sizeof tiny), 28u) << "the size it needs";
    EXPECT_STREQ(tiny, "alt") << "nothing written";
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}
