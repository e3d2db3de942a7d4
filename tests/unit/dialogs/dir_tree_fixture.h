// A temporary folder tree for the file and directory dialogs, a second drive d: mapped in
// win.ini, the program's DOS directory placed inside the tree, and hands for the dialogs.
#pragma once

#include "core/config.h"
#include "win/dirlist.h"
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace dir_tree {

namespace fs = std::filesystem;
using Step = std::function<void(win::HWND)>;
using Rows = std::vector<std::string>;

// The DOS name of a host path as the dialogs show it, in the host's spelling.
inline std::string dosOf(const fs::path& p) {
    std::string s = "c:" + p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

inline bool enterDos(const std::string& dos) {
    std::vector<char> spec(dos.begin(), dos.end());
    for (const char c : std::string("\\*.*"))
        spec.push_back(c);
    spec.push_back('\0');
    return win::DlgDirList(0, spec.data(), 0, 0, 0) != 0;
}

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

// While it lives, the test runs with the rights of an ordinary user ("nobody"), so that rights
// bar the way for a test run by the superuser as well.
class OrdinaryUser {
  public:
    OrdinaryUser() {
        if (::geteuid() != 0) return;
        // Real and effective ids both, as access() asks the real one; the saved id stays 0 and
        // gives the rights back.
        switched_ = ::setresgid(nobody, nobody, 0) == 0 && ::setresuid(nobody, nobody, 0) == 0;
        EXPECT_TRUE(switched_) << "the rights of an ordinary user cannot be taken";
    }
    ~OrdinaryUser() {
        if (!switched_) return;
        EXPECT_EQ(::setresuid(0, 0, 0), 0);
        EXPECT_EQ(::setresgid(0, 0, 0), 0);
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  private:
    static constexpr uid_t nobody = 65534;
    bool switched_ = false;
};

class DirTree : public ::testing::Test {
  protected:
    void SetUp() override {
        home = fs::current_path();
        static int made = 0;
        // Short, so that whole paths stay far below the dialogs' 126 characters.
        root = fs::temp_directory_path() /
               ("orvkx" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(root);
        daten = root / "Daten";
        fs::create_directories(daten / "Musik" / "Tief");
        fs::create_directories(daten / "Noten");
        for (const char* f : {"lied.orv", "Alt.ORV", "song.mid", "lied.mid", "drums.syx",
                              "notiz.txt", "Über Lied.orv"})
            std::ofstream(daten / f) << "x";
        std::ofstream(daten / "Musik" / "stueck.mid") << "x";
        // A loop of links bars the way for everyone, root included.
        fs::create_directory_symlink("schleife", daten / "schleife");
        drive = root / "LaufwerkD";
        fs::create_directories(drive / "dsub");
        std::ofstream(drive / "d.orv") << "x";

        config = root / "config";
        fs::create_directories(config / "orvial");
        std::ofstream(config / "orvial" / "win.ini") << "[drives]\nd=" << drive.string() << "\n";
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadConfig = old != nullptr;
        savedConfig = old ? old : "";
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        win::detail::reloadConfig();
        // Drive d: starts at its root, whatever an earlier test left.
        ASSERT_TRUE(enterDos("d:"));
        ASSERT_TRUE(enterDos(dosOf(daten)));
    }
    void TearDown() override {
        EXPECT_TRUE(enterDos(dosOf(home)));
        if (hadConfig)
            ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        win::detail::reloadConfig();
        std::error_code ignored;
        fs::permissions(daten / "gesperrt", fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }

    // A directory that only its rights bar; the superuser passes through such rights, so a test
    // holds an OrdinaryUser while it meets it.
    void lockedDirectory() {
        fs::create_directories(daten / "gesperrt" / "innen");
        fs::permissions(daten / "gesperrt", fs::perms::none);
    }

    // Runs a modal dialog through the steps; every step must be used and no other dialog appear.
    template <typename Call> int run(Call call, const std::vector<Step>& steps) {
        win::testing::DialogScript script;
        for (const Step& s : steps)
            script.then(s);
        const int result = call();
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(script.pending(), 0) << "the dialog ended before all steps ran";
        return result;
    }

    static std::string text(win::HWND d, int id) {
        char buf[512] = {};
        win::GetDlgItemText(d, id, buf, sizeof buf);
        return buf;
    }
    static Rows rows(win::HWND d, int id) {
        const bool combo = id == 901 || id == 905;
        Rows out;
        const auto n = static_cast<int>(
            win::SendDlgItemMessage(d, id, combo ? win::CB_GETCOUNT : win::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[512] = {};
            win::SendDlgItemMessage(d, id, combo ? win::CB_GETLBTEXT : win::LB_GETTEXT,
                                    static_cast<win::WPARAM>(i),
                                    reinterpret_cast<win::LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    static int selection(win::HWND d, int id) {
        const bool combo = id == 901 || id == 905;
        return static_cast<int>(
            win::SendDlgItemMessage(d, id, combo ? win::CB_GETCURSEL : win::LB_GETCURSEL, 0, 0));
    }
    static int rowOf(win::HWND d, int id, const std::string& row) {
        const Rows r = rows(d, id);
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i] == row) return static_cast<int>(i);
        return -1;
    }
    static void type(win::HWND d, const std::string& t) {
        win::testing::typeText(win::GetDlgItem(d, 900), t);
    }
    static void press(win::HWND d, int id) { win::testing::click(win::GetDlgItem(d, id)); }
    static void choose(win::HWND d, int id, const std::string& row) {
        const int i = rowOf(d, id, row);
        ASSERT_GE(i, 0) << row;
        win::testing::chooseItem(win::GetDlgItem(d, id), i);
    }
    static void doubleClick(win::HWND d, int id, const std::string& row) {
        const int i = rowOf(d, id, row);
        ASSERT_GE(i, 0) << row;
        win::testing::doubleClickItem(win::GetDlgItem(d, id), i);
    }
    static void enter(win::HWND d, int id) {
        win::testing::keyDown(win::GetDlgItem(d, id), win::VK_RETURN);
    }
    // Saves a picture when a folder for them is given (ORVIAL_SCREENSHOT_DIR).
    static void picture(win::HWND d, const std::string& name) {
        if (const char* dir = std::getenv("ORVIAL_SCREENSHOT_DIR")) {
            EXPECT_TRUE(win::testing::saveScreenshot(d, std::string(dir) + "/" + name + ".png"));
        }
    }

    std::string dosDaten() const { return dosOf(daten); }

    fs::path home, root, daten, drive, config;
    bool hadConfig = false;
    std::string savedConfig;
};

} // namespace dir_tree
