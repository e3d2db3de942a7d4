// A program of someone else's that has made its own Qt application before it calls the library:
// the dialogs still come up with all their controls.
#include "kxdialog/dir_dialog.h"
#include "win/testing.h"
#include "win/user.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ForeignApplication, the_directory_dialog_shows_its_controls_in_the_programs_application) {
    win::testing::DialogScript script;
    std::string shown;
    script.then([&](win::HWND dialog) {
        char text[256] = {};
        win::GetDlgItemText(dialog, 902, text, sizeof text);
        shown = text;
        win::testing::click(win::GetDlgItem(dialog, win::IDCANCEL));
    });
    char dir[128] = "";
    EXPECT_EQ(dlgVerz(0, dir), 0) << "made and cancelled, not refused";
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(shown.substr(0, 3), "c:\\");
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0); // also while the tests are only being listed
    QApplication app(argc, argv);                // the program's own, made before anything of ours
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
