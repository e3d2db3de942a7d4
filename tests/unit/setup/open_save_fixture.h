// The open and save dialogs run modally over a temporary folder tree of .orv, .mid and .syx
// files, driven from a script, with the program's DOS directory placed inside the tree.
#pragma once

#include "editor_state.h"
#include "open_save_dialog.h"

#include <win/dirlist.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace open_save_test {

namespace fs = std::filesystem;
using Step = std::function<void(win::HWND)>;

// Given no dialog and no list box, DlgDirList has nothing to fill and serves to change the current
// directory; a result of 0 means the directory could not be entered. It writes to its path
// argument, hence the local array, which must hold the directory, the four characters of \*.* and
// the terminator.
inline bool enterDos(const std::string& dosDirectory) {
    char spec[512] = {};
    std::strcpy(spec, (dosDirectory + "\\*.*").c_str());
    return win::DlgDirList(0, spec, 0, 0, 0) != 0;
}

// Turns an absolute path into its DOS form: /tmp/Orv/Lieder becomes c:\tmp\orv\lieder.
inline std::string dosOf(const fs::path& p) {
    std::string s = "c:" + p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    // The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
    // accept.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Its hands are public, so the main window's tests can drive the same dialogs.
class OpenSaveFixture : public ::testing::Test {
  public:
    void SetUp() override {
        // Taken before enterDos moves away, so TearDown can return there.
        home = fs::current_path();
        // Short, so that whole paths fit the name field's 100 characters.
        static int made = 0;
        // The process id keeps test programs running side by side apart, the counter the tests
        // within one program.
        folder = fs::temp_directory_path() /
                 ("orvdlg" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(folder);
        fs::create_directories(folder / "Lieder");
        fs::create_directories(folder / "sub");
        for (const char* f : {"a.orv", "B.ORV", "c.mid", "d.syx", "notiz.txt"})
            std::ofstream(folder / f) << "x";
        std::ofstream(folder / "Lieder" / "Song.Mid") << "x";
        std::ofstream(folder / "Lieder" / "alt.orv") << "x";
        ASSERT_TRUE(enterDos(dosOf(folder)));
        std::strcpy(orvialst::editor.filePath, "*.orv");
        orvialst::editor.kindFilter = 0;
        orvialst::editor.outputMode = 0;
    }
    // Leaves the folder before removing it, so the current directory does not point into a deleted
    // tree.
    void TearDown() override {
        EXPECT_TRUE(enterDos(dosOf(home)));
        fs::remove_all(folder);
    }

    // Runs the dialog through the steps; every step must be used and no other dialog appear.
    int run(int id, const std::vector<Step>& steps) {
        // The dialog is modal and runOpenSaveDialog returns once it has ended, so the steps are
        // queued beforehand and script must live through the call.
        win::testing::DialogScript script;
        for (const Step& s : steps)
            script.then(s);
        const int result = orvialst::runOpenSaveDialog(id, 0);
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(script.pending(), 0) << "the dialog ended before all steps ran";
        return result;
    }

    // Text beyond 255 characters would be cut; the name field holds 100.
    static std::string text(win::HWND d, int id) {
        char buf[256] = {};
        win::GetDlgItemText(d, id, buf, sizeof buf);
        return buf;
    }
    static bool ticked(win::HWND d, int id) { return win::IsDlgButtonChecked(d, id) != 0; }
    static bool enabled(win::HWND d, int id) {
        return win::IsWindowEnabled(win::GetDlgItem(d, id)) != 0;
    }
    static std::vector<std::string> rows(win::HWND d) {
        std::vector<std::string> out;
        const int n = static_cast<int>(win::SendDlgItemMessage(d, 115, win::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[256] = {};
            win::SendDlgItemMessage(d, 115, win::LB_GETTEXT, static_cast<win::WPARAM>(i),
                                    reinterpret_cast<win::LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    // Compares the whole row, upper and lower case included; -1 when no row matches.
    static int rowOf(win::HWND d, const std::string& row) {
        const std::vector<std::string> r = rows(d);
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i] == row) return static_cast<int>(i);
        return -1;
    }
    static void type(win::HWND d, const std::string& t) {
        win::testing::typeText(win::GetDlgItem(d, 120), t);
        win::testing::pumpMessages();
    }
    static void press(win::HWND d, int id) {
        win::testing::click(win::GetDlgItem(d, id));
        win::testing::pumpMessages();
    }
    // A missing row fails the test but ends just this helper, so later calls in the same step
    // still run.
    static void choose(win::HWND d, const std::string& row) {
        const int i = rowOf(d, row);
        ASSERT_GE(i, 0) << row;
        win::testing::chooseItem(win::GetDlgItem(d, 115), i);
    }
    static void doubleClick(win::HWND d, const std::string& row) {
        const int i = rowOf(d, row);
        ASSERT_GE(i, 0) << row;
        win::testing::doubleClickItem(win::GetDlgItem(d, 115), i);
    }

    fs::path home, folder;
};

} // namespace open_save_test
