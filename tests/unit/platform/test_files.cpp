// How DOS-style names find their host files when case tells names apart: exact spellings first,
// one match without case, several refused, new names as typed.
#include "win/dirlist.h"
#include "win/files.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace win;
namespace fs = std::filesystem;

namespace {

// lied.orv beside Lied.orv, a single Song.Mid, a folder Alt, and two folders ordner and ORDNER.
class CaseNames : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("orvcase-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        for (const char* d : {"Alt", "ordner", "ORDNER"})
            fs::create_directories(root / d);
        for (const char* f : {"lied.orv", "Lied.orv", "Song.Mid", "Alt/Noten.TXT", "ORDNER/x.orv"})
            std::ofstream(root / f) << f;
        home = fs::current_path();
        dos = "c:" + root.string();
        for (char& c : dos)
            if (c == '/') c = '\\';
    }
    void TearDown() override {
        setNameMatching(NameMatching::dosStyle);
        char back[4096] = {};
        std::strcpy(back, ("c:" + home.string() + "/*.*").c_str());
        EXPECT_TRUE(DlgDirList(0, back, 0, 0, 0));
        fs::remove_all(root);
    }
    std::string contentOf(const std::string& dosName) {
        std::FILE* f = dosOpen((dos + "\\" + dosName).c_str(), "rb");
        if (!f) return "";
        char text[64] = {};
        const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        return std::string(text, n);
    }

    fs::path root, home;
    std::string dos;
};

TEST_F(CaseNames, a_name_finds_its_exact_spelling_else_the_one_match_else_keeps_the_typed_case) {
    struct Case {
        const char* name; // below the folder, DOS-style
        const char* host; // below the folder; "" when refused
    };
    const Case cases[] = {
        {"Lied.orv", "Lied.orv"}, // exact, although lied.orv differs only in case
        {"lied.orv", "lied.orv"},
        {"LIED.ORV", ""}, // two fit without case: neither is guessed
        {"SONG.MID", "Song.Mid"},
        {"NeuesLied.orv", "NeuesLied.orv"},  // a new file keeps the spelling typed
        {"ALT\\NOTEN.txt", "Alt/Noten.TXT"}, // component by component
        {"alt\\Neu.orv", "Alt/Neu.orv"},
        {"ordner\\x.orv", "ordner/x.orv"}, // the exact folder, though only ORDNER holds x.orv
        {"Ordner\\x.orv", ""},
        {"Neu\\Datei.ORV", "Neu/Datei.ORV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        const std::string host = hostPath((dos + "\\" + c.name).c_str());
        if (*c.host) {
            EXPECT_EQ(host, (root / c.host).string());
        } else {
            EXPECT_EQ(host, "");
            EXPECT_EQ(errno, ENOTUNIQ);
        }
    }
}

TEST_F(CaseNames, a_name_several_files_fit_is_neither_opened_nor_said_to_exist) {
    EXPECT_EQ(contentOf("Lied.orv"), "Lied.orv");
    EXPECT_EQ(contentOf("lied.orv"), "lied.orv");
    errno = 0;
    EXPECT_EQ(dosOpen((dos + "\\LIED.orv").c_str(), "wb"), nullptr);
    EXPECT_EQ(errno, ENOTUNIQ);
    EXPECT_FALSE(dosExists((dos + "\\LIED.orv").c_str()));
    EXPECT_EQ(dosAccess((dos + "\\LIED.orv").c_str()), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(dosGetAttributes((dos + "\\Ordner").c_str()), -1);
    EXPECT_FALSE(fs::exists(root / "LIED.orv"));
    EXPECT_EQ(contentOf("song.mid"), "Song.Mid");
}

TEST_F(CaseNames, exact_matching_takes_every_name_as_the_host_spelling) {
    setNameMatching(NameMatching::exact);
    for (const char* name : {"SONG.MID", "LIED.ORV", "Lied.orv", "ALT\\NOTEN.TXT"}) {
        SCOPED_TRACE(name);
        std::string host = root.string() + "/" + name;
        for (char& c : host)
            if (c == '\\') c = '/';
        EXPECT_EQ(hostPath((dos + "\\" + name).c_str()), host);
    }
}

// The current directory is kept as the host spells it: kept lowered, a listing after moving into
// ORDNER would come back in ordner.
TEST_F(CaseNames, the_current_directory_stays_the_one_entered_when_another_differs_in_case) {
    char spec[512] = {};
    std::strcpy(spec, (dos + "\\ORDNER\\*.*").c_str());
    ASSERT_TRUE(DlgDirList(0, spec, 0, 0, 0));
    std::strcpy(spec, "*.orv");
    ASSERT_TRUE(DlgDirList(0, spec, 0, 0, 0));
    EXPECT_EQ(fs::current_path(), root / "ORDNER");
    EXPECT_TRUE(dosExists("x.orv"));
    char dir[512] = {};
    ASSERT_TRUE(dosGetCurDir(0, dir, sizeof dir));
    EXPECT_TRUE(std::string(dir).ends_with("\\ORDNER")) << dir;
    EXPECT_TRUE(getCurrentDosDirectory().ends_with("\\ORDNER")) << "shown as the host spells it";
}

// Every name is shown as the host spells it, so two that differ only in case are both offered
// and each names its own file.
TEST_F(CaseNames, a_list_shows_every_name_as_the_host_spells_it) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "CaseNamesParent";
    RegisterClass(&wc);
    const HWND parent =
        CreateWindow("CaseNamesParent", "Test", WS_OVERLAPPED, 0, 0, 300, 300, 0, 0, 0, nullptr);
    CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 200, 200, parent, 115, 0, nullptr);
    char spec[512] = {};
    std::strcpy(spec, (dos + "\\*.*").c_str());
    ASSERT_TRUE(DlgDirList(parent, spec, 115, 0, DDL_DIRECTORY));
    std::vector<std::string> rows;
    const int n = static_cast<int>(SendDlgItemMessage(parent, 115, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char row[256] = {};
        SendDlgItemMessage(parent, 115, LB_GETTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(row));
        rows.push_back(row);
    }
    DestroyWindow(parent);
    std::sort(rows.begin(), rows.end()); // names equal without case have no order of their own
    EXPECT_EQ(rows, (std::vector<std::string>{"Lied.orv", "Song.Mid", "[..]", "[Alt]", "[ORDNER]",
                                              "[ordner]", "lied.orv"}));
}

} // namespace
