// dlgVerz driven as a user drives it, over a folder tree with a second drive.
#include "dir_tree_fixture.h"

#include "kxdialog/dir_dialog.h"
#include "win/bwcc.h"

#include <array>

using namespace dir_tree;
namespace wt = win::testing;

namespace {

constexpr int idName = 900, idPath = 902, idDirs = 904, idDrives = 905;
constexpr char guard = 0x5A;

// The caller's 128 bytes, followed by guard bytes that must stay.
struct Caller {
    std::array<char, 128 + 32> dir{};
    explicit Caller(const std::string& start = "") {
        dir.fill(guard);
        std::strcpy(dir.data(), start.c_str());
    }
    bool guardsHold() const {
        for (std::size_t i = 128; i < dir.size(); ++i)
            if (dir[i] != guard) return false;
        return true;
    }
    std::string text() const { return dir.data(); }
};

class DirDialog : public DirTree {
  protected:
    int verz(Caller& c, const std::vector<Step>& steps) {
        const int result = run([&] { return dlgVerz(0, c.dir.data()); }, steps);
        EXPECT_TRUE(c.guardsHold()) << "the buffer was written past its end";
        return result;
    }
};

TEST_F(DirDialog, starts_in_the_directory_given_or_else_in_the_current_one) {
    const std::string d = dosDaten();
    const std::pair<std::string, std::string> cases[] = {
        {d + "\\MUSIK", d + "\\Musik"},
        {"d:\\dsub", "d:\\dsub"},
        {d + "\\lied.orv", d},
        {d + "\\fehlt", d},
        {"", d},
    };
    for (const auto& [start, shown] : cases) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(enterDos(d));
        Caller c(start);
        verz(c, {[&, shown = shown](win::HWND dlg) {
                 EXPECT_EQ(text(dlg, idPath), shown);
                 EXPECT_EQ(text(dlg, idName), "");
                 EXPECT_EQ(rows(dlg, idDrives), (Rows{"[-c-]", "[-d-]"}));
                 EXPECT_EQ(selection(dlg, idDrives), shown[0] == 'd' ? 1 : 0);
                 press(dlg, win::IDCANCEL);
             }});
    }
    ASSERT_TRUE(enterDos(d));
    Caller c;
    verz(c, {[&](win::HWND dlg) {
             EXPECT_EQ(rows(dlg, idDirs), (Rows{"[..]", "[Musik]", "[Noten]"}))
                 << "directories only, and no link that leads nowhere";
             press(dlg, win::IDCANCEL);
         }});
}

TEST_F(DirDialog, ok_returns_the_typed_or_the_current_directory_once_it_exists) {
    const std::string d = dosDaten();
    struct Case {
        std::string typed;
        std::string result; // empty: the dialog stays with this message
        std::string message;
    };
    const Case cases[] = {
        {"", d, ""},
        {"musik", d + "\\Musik", ""},
        {"MUSIK\\TIEF", d + "\\Musik\\Tief", ""},
        {"lied.orv", d + "\\lied.orv", ""}, // existence is all that is asked
        {"d:\\", "d:\\", ""},
        {"d:\\dsub", "d:\\dsub", ""},
        // "." and ".." steps are taken: the caller gets the directory itself.
        {"musik\\..\\noten", d + "\\Noten", ""},
        {"musik\\tief\\..\\..", d, ""},
        {"..\\daten\\.\\musik", d + "\\Musik", ""},
        {"d:\\dsub\\..", "d:\\", ""},
        {"d:dsub", "d:\\dsub", ""},
        {"fehlt", "", "Verzeichnis existiert nicht !!!"},
        {"schleife\\innen", "", "Zugriff auf Verzeichnis nicht möglich !!!"},
        {"q:\\", "", "Zugriff auf Verzeichnis nicht möglich !!!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        ASSERT_TRUE(enterDos(d));
        Caller c;
        wt::BoxScript boxes;
        std::vector<Step> steps{[&](win::HWND dlg) {
            type(dlg, k.typed);
            press(dlg, win::IDOK);
        }};
        if (!k.message.empty()) {
            boxes.answer(win::IDOK);
            steps.push_back([&](win::HWND dlg) {
                EXPECT_EQ(text(dlg, idPath), d);
                press(dlg, win::IDCANCEL);
            });
        }
        const int result = verz(c, steps);
        if (k.message.empty()) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(c.text(), k.result);
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            EXPECT_EQ(result, 0);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, k.message);
            EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
            EXPECT_EQ(boxes.shown()[0].style, win::MB_OK | win::MB_ICONEXCLAMATION);
        }
    }
}

// Typed, or entered from the list, a directory the user may not read is refused with a word.
TEST_F(DirDialog, a_directory_the_user_cannot_read_is_refused_and_says_so) {
    lockedDirectory();
    const std::string d = dosDaten();
    const std::vector<Step> ways[] = {
        {[](win::HWND dlg) {
            type(dlg, "gesperrt");
            press(dlg, win::IDOK);
        }},
        {[](win::HWND dlg) {
            type(dlg, "gesperrt\\innen");
            press(dlg, win::IDOK);
        }},
        {[](win::HWND dlg) {
            choose(dlg, idDirs, "[gesperrt]");
            enter(dlg, idDirs);
        }},
        {[](win::HWND dlg) { doubleClick(dlg, idDirs, "[gesperrt]"); }},
    };
    int way = 0;
    for (const std::vector<Step>& steps : ways) {
        SCOPED_TRACE(way++);
        ASSERT_TRUE(enterDos(d));
        Caller c;
        wt::BoxScript boxes;
        boxes.answer(win::IDOK);
        int result = 0;
        {
            OrdinaryUser user;
            result = verz(c, {[&](win::HWND dlg) {
                                  for (const Step& s : steps)
                                      s(dlg);
                                  EXPECT_EQ(text(dlg, idPath), d);
                              },
                              [](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
        }
        EXPECT_EQ(result, 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Zugriff auf Verzeichnis nicht möglich !!!");
        EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
    }
}

TEST_F(DirDialog, a_typed_drive_or_name_ending_in_a_backslash_moves_there_and_empties_the_field) {
    ASSERT_TRUE(enterDos("d:\\dsub"));
    ASSERT_TRUE(enterDos(dosDaten()));
    const std::string d = dosDaten();
    const std::pair<std::string, std::string> cases[] = {
        {"musik\\", d + "\\Musik"},
        {"..\\", dosOf(root)},
        {"d:", "d:\\dsub"},
        {"fehlt\\", d}, // cannot be entered: everything stays but the field
    };
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(enterDos(d));
        Caller c;
        verz(c, {[&, typed = typed, shown = shown](win::HWND dlg) {
                     type(dlg, typed);
                     press(dlg, win::IDOK);
                     EXPECT_EQ(text(dlg, idPath), shown);
                     EXPECT_EQ(text(dlg, idName), "");
                     EXPECT_EQ(selection(dlg, idDrives), shown[0] == 'd' ? 1 : 0);
                 },
                 [](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
    }
}

// A mapped drive whose folder is missing: said, and the box goes back to the drive the dialog
// is on.
TEST_F(DirDialog, a_drive_that_cannot_be_reached_is_told_and_never_left_in_the_drive_box) {
    const std::string d = dosDaten();
    fs::remove_all(drive);
    const std::vector<Step> ways[] = {
        {[](win::HWND dlg) { choose(dlg, idDrives, "[-d-]"); }},
        {[](win::HWND dlg) {
            type(dlg, "d:");
            press(dlg, win::IDOK);
        }},
    };
    int way = 0;
    for (const std::vector<Step>& steps : ways) {
        SCOPED_TRACE(way++);
        ASSERT_TRUE(enterDos(d));
        Caller c;
        wt::BoxScript boxes;
        boxes.answer(win::IDOK);
        verz(c, {[&](win::HWND dlg) {
                     for (const Step& s : steps)
                         s(dlg);
                     EXPECT_EQ(selection(dlg, idDrives), 0);
                     EXPECT_EQ(text(dlg, idPath), d);
                 },
                 [](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Zugriff auf Laufwerk nicht möglich !!!");
        EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
        EXPECT_EQ(boxes.shown()[0].style, win::MB_OK | win::MB_ICONEXCLAMATION);
    }
}

TEST_F(DirDialog, enter_on_a_selected_directory_enters_it_and_a_click_on_ok_accepts_the_current) {
    const std::string d = dosDaten();
    Caller c;
    const int result = verz(c, {[&](win::HWND dlg) {
                                choose(dlg, idDirs, "[Musik]");
                                enter(dlg, idDirs);
                                EXPECT_EQ(text(dlg, idPath), d + "\\Musik");
                                choose(dlg, idDirs, "[Tief]");
                                press(dlg, win::IDOK);
                            }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(c.text(), d + "\\Musik");
    EXPECT_EQ(win::getCurrentDosDirectory(), d + "\\Musik");
}

TEST_F(DirDialog, enter_in_the_name_field_is_ok_and_escape_cancels) {
    Caller c;
    EXPECT_EQ(verz(c, {[&](win::HWND dlg) {
                       type(dlg, "noten");
                       enter(dlg, idName);
                   }}),
              1);
    EXPECT_EQ(c.text(), dosDaten() + "\\Noten");
    EXPECT_EQ(verz(c, {[&](win::HWND dlg) {
                       wt::keyDown(win::GetDlgItem(dlg, idName), win::VK_ESCAPE);
                   }}),
              0);
}

TEST_F(DirDialog, double_clicks_and_the_drive_box_move_through_directories_and_drives) {
    ASSERT_TRUE(enterDos("d:\\dsub"));
    ASSERT_TRUE(enterDos(dosDaten() + "\\Musik"));
    Caller c;
    const int result = verz(c, {[&](win::HWND dlg) {
                                doubleClick(dlg, idDirs, "[..]");
                                EXPECT_EQ(text(dlg, idPath), dosDaten());
                                choose(dlg, idDrives, "[-d-]");
                                EXPECT_EQ(text(dlg, idPath), "d:\\dsub");
                                doubleClick(dlg, idDirs, "[..]");
                                EXPECT_EQ(text(dlg, idPath), "d:\\");
                                EXPECT_EQ(rows(dlg, idDirs), Rows{"[dsub]"});
                                press(dlg, win::IDOK);
                            }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(c.text(), "d:\\");
}

TEST_F(DirDialog, a_name_too_long_for_the_buffer_is_refused_and_nothing_written_past_it) {
    Caller c;
    wt::BoxScript boxes;
    boxes.answer(win::IDOK);
    const std::string longName(200, 'm');
    fs::create_directories(daten / longName.substr(0, 127));
    verz(c, {[&](win::HWND dlg) {
                 type(dlg, longName);
                 EXPECT_EQ(text(dlg, idName), longName.substr(0, 127));
                 press(dlg, win::IDOK);
             },
             [&](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Zugriff auf Verzeichnis nicht möglich !!!")
        << "cut to fit it would name another directory";

    // A current directory deeper than the buffer is listed, but cannot be returned.
    const fs::path deep = daten / std::string(60, 'a') / std::string(60, 'b');
    fs::create_directories(deep / "unten");
    ASSERT_TRUE(enterDos(dosOf(deep)));
    boxes.clear();
    boxes.answer(win::IDOK);
    Caller inDeep;
    verz(inDeep, {[&](win::HWND dlg) {
                      EXPECT_EQ(text(dlg, idPath), dosOf(deep));
                      EXPECT_EQ(rows(dlg, idDirs), (Rows{"[..]", "[unten]"}));
                      press(dlg, win::IDOK);
                  },
                  [&](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Zugriff auf Verzeichnis nicht möglich !!!");
}

TEST_F(DirDialog, looks_like_the_librarys_other_dialogs) {
    for (int i = 0; i < 30; ++i)
        fs::create_directories(daten / ("Projekt " + std::to_string(i)));
    Caller c;
    verz(c, {[&](win::HWND d) {
             picture(d, "dir_dialog");
             win::SendDlgItemMessage(d, idDrives, win::CB_SHOWDROPDOWN, 1, 0);
             picture(d, "dir_dialog_drives_open");
             win::SendDlgItemMessage(d, idDrives, win::CB_SHOWDROPDOWN, 0, 0);
             press(d, win::IDCANCEL);
         }});
}

} // namespace
