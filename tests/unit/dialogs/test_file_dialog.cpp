// dlgDatei driven as a user drives it, over a folder tree with a second drive.
#include "dir_tree_fixture.h"

#include "kxdialog/file_dialog.h"
#include "win/bwcc.h"

#include <array>

using namespace dir_tree;
namespace wt = win::testing;

namespace {

constexpr int idName = 900, idTypes = 901, idPath = 902, idFiles = 903, idDirs = 904,
              idDrives = 905;
constexpr std::size_t bufferSize = 128 + 7; // 128 and the longest pattern, "mid;syx"
constexpr char guard = 0x5A;

// A caller's record with the two buffers, each followed by guard bytes that must stay.
struct Caller {
    std::array<char, bufferSize + 32> file{};
    std::array<char, bufferSize + 32> path{};
    DateiDlgInfo info{};

    explicit Caller(std::uint16_t flags = 0, int typeIndex = 0) {
        file.fill(guard);
        path.fill(guard);
        file[0] = path[0] = '\0';
        info.typeNames[0] = "Orvial Set-Up";
        info.typePatterns[0] = "orv";
        info.typeNames[1] = "Midi-Dateien";
        info.typePatterns[1] = "mid;syx";
        info.typeCount = 2;
        info.typeIndex = static_cast<std::int16_t>(typeIndex);
        info.file = file.data();
        info.path = path.data();
        info.flags = flags;
    }
    void give(const std::string& f, const std::string& p = "") {
        std::strcpy(file.data(), f.c_str());
        std::strcpy(path.data(), p.c_str());
    }
    bool guardsHold() const {
        for (std::size_t i = bufferSize; i < file.size(); ++i)
            if (file[i] != guard || path[i] != guard) return false;
        return true;
    }
    std::string fileText() const { return file.data(); }
    std::string pathText() const { return path.data(); }
};

class FileDialog : public DirTree {
  protected:
    int datei(Caller& c, const std::vector<Step>& steps) {
        const int result = run([&] { return dlgDatei(0, &c.info); }, steps);
        EXPECT_TRUE(c.guardsHold()) << "a buffer was written past its end";
        return result;
    }
    Rows filesShown(win::HWND d) const { return rows(d, idFiles); }
};

TEST_F(FileDialog, starts_where_the_buffers_say_with_the_types_pattern_in_the_name_field) {
    struct Case {
        std::string file, path;
        int typeIndex;
        std::string name, shownPath;
        Rows files;
    };
    const std::string d = dosDaten();
    const Case cases[] = {
        {"", "", 0, "*.orv", d, {"Alt.ORV", "lied.orv", "Über Lied.orv"}},
        {d + "\\lied.orv", "", 0, "lied.orv", d, {"Alt.ORV", "lied.orv", "Über Lied.orv"}},
        {d + "\\musik", "", 1, "*.mid;syx", d + "\\Musik", {"stueck.mid"}},
        {"", d + "\\musik", 0, "*.orv", d + "\\Musik", {}},
        {"", d + "\\fehlt", 0, "*.orv", d, {"Alt.ORV", "lied.orv", "Über Lied.orv"}},
        {"", d + "\\lied.orv", 0, "*.orv", d, {"Alt.ORV", "lied.orv", "Über Lied.orv"}},
        {"", "d:", 0, "*.orv", "d:\\", {"d.orv"}},
        {"", "", -3, "*.orv", d, {"Alt.ORV", "lied.orv", "Über Lied.orv"}},
        {"",
         "",
         7,
         "*.*",
         d,
         {"Alt.ORV", "drums.syx", "lied.mid", "lied.orv", "notiz.txt", "song.mid",
          "Über Lied.orv"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file + " | " + k.path + " | " + std::to_string(k.typeIndex));
        ASSERT_TRUE(enterDos(d));
        Caller c(0, k.typeIndex);
        c.give(k.file, k.path);
        datei(c, {[&](win::HWND dlg) {
                  EXPECT_EQ(text(dlg, idName), k.name);
                  EXPECT_EQ(text(dlg, idPath), k.shownPath);
                  EXPECT_EQ(filesShown(dlg), k.files);
                  press(dlg, win::IDCANCEL);
              }});
    }
}

TEST_F(FileDialog, lists_the_types_cut_to_nine_with_the_librarys_own_entry_added_on_each_call) {
    Caller c;
    const auto types = [&](int expectCount, const Rows& expect, int selected) {
        datei(c, {[&](win::HWND d) {
                  EXPECT_EQ(rows(d, idTypes), expect);
                  EXPECT_EQ(selection(d, idTypes), selected);
                  press(d, win::IDCANCEL);
              }});
        EXPECT_EQ(c.info.typeCount, expectCount);
    };
    types(3, {"Orvial Set-Up  (*.orv)", "Midi-Dateien  (*.mid;syx)", "Alle Dateien  (*.*)"}, 0);
    EXPECT_STREQ(c.info.typeNames[2], "Alle Dateien");
    EXPECT_STREQ(c.info.typePatterns[2], "*");
    // The same record again shows the library's entry twice.
    types(4,
          {"Orvial Set-Up  (*.orv)", "Midi-Dateien  (*.mid;syx)", "Alle Dateien  (*.*)",
           "Alle Dateien  (*.*)"},
          0);

    Caller none;
    none.info.typeCount = 0;
    datei(none, {[&](win::HWND d) {
              EXPECT_EQ(rows(d, idTypes), Rows{"Alle Dateien  (*.*)"});
              EXPECT_EQ(text(d, idName), "*.*");
              press(d, win::IDCANCEL);
          }});

    // Twelve types count as nine; a long name is cut at 143 characters.
    Caller many;
    const std::string longName(200, 'n');
    for (int i = 0; i < 10; ++i) {
        many.info.typeNames[i] = i == 3 ? longName.c_str() : "Typ";
        many.info.typePatterns[i] = "t";
    }
    many.info.typeCount = 12;
    many.info.typeIndex = 20;
    datei(many, {[&](win::HWND d) {
              const Rows r = rows(d, idTypes);
              ASSERT_EQ(r.size(), 10u);
              EXPECT_EQ(r[3], std::string(143, 'n'));
              EXPECT_EQ(r[9], "Alle Dateien  (*.*)");
              EXPECT_EQ(selection(d, idTypes), 9);
              press(d, win::IDCANCEL);
          }});
    EXPECT_EQ(many.info.typeCount, 10);
    EXPECT_EQ(many.info.typeIndex, 9);
}

TEST_F(FileDialog, a_typed_pattern_directory_or_drive_moves_the_lists_and_keeps_the_dialog_open) {
    struct Case {
        std::string typed, name, shownPath;
        Rows files;
    };
    const std::string d = dosDaten();
    const Case cases[] = {
        {"*.txt", "*.txt", d, {"notiz.txt"}},
        {"lied*;song*", "lied*;song*", d, {"lied.mid", "lied.orv", "song.mid"}}, // no "."
        {"MUSIK", "*.orv", d + "\\Musik", {}}, // the name shows what the list is filtered by
        {"musik\\", "*.orv", d + "\\Musik", {}},
        {d + "\\musik\\*.mid", "*.mid", d + "\\Musik", {"stueck.mid"}},
        {"d:", "*.orv", "d:\\", {"d.orv"}},
        {"..", "*.orv", dosOf(root), {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        ASSERT_TRUE(enterDos(d));
        Caller c;
        datei(c, {[&](win::HWND dlg) {
                      type(dlg, k.typed);
                      press(dlg, win::IDOK);
                      EXPECT_EQ(text(dlg, idName), k.name);
                      EXPECT_EQ(text(dlg, idPath), k.shownPath);
                      EXPECT_EQ(filesShown(dlg), k.files);
                      EXPECT_EQ(win::getCurrentDosDirectory(), k.shownPath);
                  },
                  [](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
    }
}

// The pattern typed last filters the lists wherever the dialog goes, until a type is chosen.
TEST_F(FileDialog, a_typed_pattern_keeps_filtering_the_lists_wherever_the_dialog_goes) {
    ASSERT_TRUE(enterDos("d:\\dsub"));
    ASSERT_TRUE(enterDos(dosDaten()));
    std::ofstream(drive / "dsub" / "e.mid") << "x";
    std::ofstream(daten / "Musik" / "tief.orv") << "x";
    Caller c;
    datei(c, {[&](win::HWND dlg) {
              type(dlg, "*.mid");
              press(dlg, win::IDOK);
              EXPECT_EQ(filesShown(dlg), (Rows{"lied.mid", "song.mid"}));
              doubleClick(dlg, idDirs, "[Musik]");
              EXPECT_EQ(filesShown(dlg), Rows{"stueck.mid"});
              EXPECT_EQ(text(dlg, idName), "*.mid");
              doubleClick(dlg, idDirs, "[..]");
              type(dlg, "musik");
              press(dlg, win::IDOK);
              EXPECT_EQ(text(dlg, idPath), dosDaten() + "\\Musik");
              EXPECT_EQ(filesShown(dlg), Rows{"stueck.mid"});
              EXPECT_EQ(text(dlg, idName), "*.mid")
                  << "the name shows what the list is filtered by";
              picture(dlg, "file_dialog_typed_pattern");
              choose(dlg, idDrives, "[-d-]");
              EXPECT_EQ(filesShown(dlg), Rows{"e.mid"});
              type(dlg, "*.*");
              press(dlg, win::IDOK);
              EXPECT_EQ(filesShown(dlg), (Rows{"e.mid"}));
              choose(dlg, idDrives, "[-c-]");
              EXPECT_EQ(filesShown(dlg), (Rows{"stueck.mid", "tief.orv"}));
              // A type chosen is the filter again.
              wt::chooseItem(win::GetDlgItem(dlg, idTypes), 1);
              doubleClick(dlg, idDirs, "[..]");
              EXPECT_EQ(filesShown(dlg), (Rows{"drums.syx", "lied.mid", "song.mid"}));
              press(dlg, win::IDCANCEL);
          }});
}

TEST_F(FileDialog, a_typed_name_with_its_directory_closes_in_that_directory_or_where_it_stood) {
    const std::string d = dosDaten();
    struct Case {
        std::string typed;
        std::uint16_t flags;
        std::string path, file;
    };
    const Case cases[] = {
        {d + "\\musik\\stueck.mid", DDF_FILEMUSTEXIST, d + "\\Musik", "stueck.mid"},
        {"LIED.ORV", 0, d, "lied.orv"}, // the one file of that name, as the host spells it
        {d + "\\fehlt\\neu.orv", 0, d, "neu.orv"},
        {"neu.orv -x", DDF_DIRMUSTEXIST, d, "neu.orv -x"},
        {"lied.orv -x", DDF_FILEMUSTEXIST, d, "lied.orv -x"},
        {"über lied.orv", DDF_FILEMUSTEXIST, d, "Über Lied.orv"}, // a blank of its own
        {"d:\\d.orv", DDF_FILEMUSTEXIST, "d:", "d.orv"},
        {"d:\\d.orv", DDF_KEEPROOTSLASH, "d:\\", "d.orv"},
        {"c:\\neu.orv", 0, "c:", "neu.orv"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed + " flags " + std::to_string(k.flags));
        ASSERT_TRUE(enterDos(d));
        Caller c(k.flags);
        wt::BoxScript boxes;
        const int result = datei(c, {[&](win::HWND dlg) {
                                     type(dlg, k.typed);
                                     press(dlg, win::IDOK);
                                 }});
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(c.pathText(), k.path);
        EXPECT_EQ(c.fileText(), k.file);
        const std::string current = k.path.size() == 2 ? k.path + "\\" : k.path;
        EXPECT_EQ(win::getCurrentDosDirectory(), current);
    }
}

// What the lists show and OK returns is the host's own spelling, so a caller can open it on a
// disk that tells cases apart; a name typed for a new file keeps the case it was typed in.
TEST_F(FileDialog, shows_and_returns_names_as_the_host_spells_them) {
    const fs::path eins = daten / "Eins";
    fs::create_directories(eins / "Tiefer");
    std::ofstream(eins / "Lied.orv") << "x";
    const std::string shown = dosOf(eins);
    struct Case {
        std::string typed; // empty: picked from the list
        std::uint16_t flags;
        std::string file;
    };
    const Case cases[] = {
        {"", 0, "Lied.orv"},
        {"", DDF_FILEMUSTEXIST, "Lied.orv"},
        {"lied.orv", 0, "Lied.orv"}, // the one file of that name, whatever the case typed
        {"LIED.ORV -x", DDF_FILEMUSTEXIST, "Lied.orv -x"},
        {"Neu.ORV", 0, "Neu.ORV"}, // a new file as typed
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        ASSERT_TRUE(enterDos(dosDaten() + "\\eins"));
        Caller c(k.flags);
        wt::BoxScript boxes;
        const int result = datei(c, {[&](win::HWND dlg) {
                                     EXPECT_EQ(text(dlg, idPath), shown);
                                     EXPECT_EQ(filesShown(dlg), Rows{"Lied.orv"});
                                     EXPECT_EQ(rows(dlg, idDirs), (Rows{"[..]", "[Tiefer]"}));
                                     if (k.typed.empty()) {
                                         choose(dlg, idFiles, "Lied.orv");
                                         EXPECT_EQ(text(dlg, idName), "Lied.orv");
                                         picture(dlg, "file_dialog_host_spelling");
                                     } else {
                                         type(dlg, k.typed);
                                         EXPECT_EQ(text(dlg, idName), k.typed);
                                     }
                                     press(dlg, win::IDOK);
                                 }});
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(c.fileText(), k.file);
        EXPECT_EQ(c.pathText(), shown);
    }
}

// A pattern matches a name whatever the case of either, and ";" joins several: whole patterns,
// or extensions that take the first pattern's name part.
TEST_F(FileDialog, typed_patterns_match_without_case_and_several_are_taken_together) {
    std::ofstream(daten / "TANZ.MID") << "x";
    struct Case {
        std::string typed;
        Rows files;
    };
    const Case cases[] = {
        {"*.MID", {"lied.mid", "song.mid", "TANZ.MID"}},
        {"*.mid;*.syx", {"drums.syx", "lied.mid", "song.mid", "TANZ.MID"}},
        {"*.MID;SYX", {"drums.syx", "lied.mid", "song.mid", "TANZ.MID"}},
        {"LIED.*", {"lied.mid", "lied.orv"}},
        {"a*.orv;über*.*;*.txt", {"Alt.ORV", "notiz.txt", "Über Lied.orv"}},
        {"*.mid;;*.MID", {"lied.mid", "song.mid", "TANZ.MID"}}, // each file once
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        ASSERT_TRUE(enterDos(dosDaten()));
        Caller c;
        datei(c, {[&](win::HWND dlg) {
                      type(dlg, k.typed);
                      press(dlg, win::IDOK);
                      EXPECT_EQ(text(dlg, idName), k.typed);
                      EXPECT_EQ(filesShown(dlg), k.files);
                      if (k.typed == "*.mid;*.syx") picture(dlg, "file_dialog_several_patterns");
                      // The pattern keeps filtering in the directory moved to.
                      doubleClick(dlg, idDirs, "[..]");
                      doubleClick(dlg, idDirs, "[Daten]");
                      EXPECT_EQ(filesShown(dlg), k.files);
                  },
                  [](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
    }
}

TEST_F(FileDialog, the_checks_at_ok_tell_a_missing_name_from_a_barred_one_and_keep_the_dialog) {
    struct Case {
        std::string typed;
        std::uint16_t flags;
        std::function<void()> meanwhile; // what happens to the directory before OK
        std::string message;
    };
    const fs::path musik = daten / "Musik";
    const Case cases[] = {
        {"fehlt.orv", DDF_FILEMUSTEXIST, nullptr, "Datei existiert nicht !!!"},
        {"schleife", DDF_FILEMUSTEXIST,
         [&] { fs::create_directory_symlink("schleife", musik / "schleife"); },
         "Zugriff auf Datei nicht möglich !!!"},
        {"neu.orv", DDF_DIRMUSTEXIST, [&] { fs::remove_all(musik); },
         "Verzeichnis existiert nicht !!!"},
        {"neu.orv", DDF_FILEMUSTEXIST,
         [&] {
             fs::remove_all(musik);
             fs::create_directory_symlink("Musik", musik);
         },
         "Zugriff auf Verzeichnis nicht möglich !!!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        fs::create_directories(musik);
        ASSERT_TRUE(enterDos(dosDaten() + "\\Musik"));
        Caller c(k.flags);
        wt::BoxScript boxes;
        boxes.answer(win::IDOK);
        const int result = datei(c, {[&](win::HWND d) {
                                         type(d, k.typed);
                                         if (k.meanwhile) k.meanwhile();
                                         press(d, win::IDOK);
                                         EXPECT_EQ(text(d, idName), k.typed);
                                     },
                                     [](win::HWND d) { press(d, win::IDCANCEL); }});
        EXPECT_EQ(result, 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, k.message);
        EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
        EXPECT_EQ(boxes.shown()[0].style, win::MB_OK | win::MB_ICONEXCLAMATION);
        EXPECT_NE(boxes.shown()[0].owner, 0);
        ASSERT_TRUE(enterDos(dosDaten()));
        std::error_code ignored;
        fs::remove(musik, ignored);
    }
}

TEST_F(FileDialog, enter_on_a_selected_directory_enters_it_and_a_click_on_ok_accepts) {
    const std::string d = dosDaten();
    Caller c;
    const int result = datei(c, {[&](win::HWND dlg) {
                                 type(dlg, "neu.orv");
                                 choose(dlg, idDirs, "[Musik]");
                                 enter(dlg, idDirs);
                                 EXPECT_EQ(text(dlg, idPath), d + "\\Musik");
                                 EXPECT_EQ(text(dlg, idName), "neu.orv");
                                 EXPECT_EQ(selection(dlg, idDirs), -1);

                                 // The click takes the focus, and with it the selection.
                                 choose(dlg, idDirs, "[Tief]");
                                 press(dlg, win::IDOK);
                             }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(c.pathText(), d + "\\Musik");
    EXPECT_EQ(c.fileText(), "neu.orv");
}

TEST_F(FileDialog, enter_in_the_name_field_is_ok) {
    Caller c;
    EXPECT_EQ(datei(c, {[&](win::HWND dlg) {
                        type(dlg, "song.mid");
                        enter(dlg, idName);
                    }}),
              1);
    EXPECT_EQ(c.fileText(), "song.mid");
}

TEST_F(FileDialog, a_double_click_enters_a_directory_or_closes_with_a_file) {
    const std::string d = dosDaten();
    Caller c;
    const int result = datei(c, {[&](win::HWND dlg) {
                                 doubleClick(dlg, idDirs, "[Musik]");
                                 EXPECT_EQ(text(dlg, idPath), d + "\\Musik");
                                 doubleClick(dlg, idDirs, "[..]");
                                 EXPECT_EQ(text(dlg, idPath), d);
                                 choose(dlg, idFiles, "Alt.ORV");
                                 EXPECT_EQ(text(dlg, idName), "Alt.ORV");
                                 doubleClick(dlg, idFiles, "Über Lied.orv");
                             }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(c.pathText(), d);
    EXPECT_EQ(c.fileText(), "Über Lied.orv");
}

TEST_F(FileDialog, a_type_of_several_extensions_lists_them_together_and_renames_the_typed_name) {
    Caller c;
    datei(c, {[&](win::HWND dlg) {
              type(dlg, "konzert.orv");
              wt::chooseItem(win::GetDlgItem(dlg, idTypes), 1);
              EXPECT_EQ(text(dlg, idName), "konzert.mid");
              EXPECT_EQ(filesShown(dlg), (Rows{"drums.syx", "lied.mid", "song.mid"}));

              // "Alle Dateien" leaves the name and lists everything.
              type(dlg, "konzert.syx");
              wt::chooseItem(win::GetDlgItem(dlg, idTypes), 2);
              EXPECT_EQ(text(dlg, idName), "konzert.syx");
              EXPECT_EQ(filesShown(dlg).size(), 7u);

              wt::chooseItem(win::GetDlgItem(dlg, idTypes), 0);
              EXPECT_EQ(text(dlg, idName), "konzert.orv");
              EXPECT_EQ(filesShown(dlg), (Rows{"Alt.ORV", "lied.orv", "Über Lied.orv"}));
              press(dlg, win::IDCANCEL);
          }});
}

TEST_F(FileDialog, the_drive_box_lists_the_drives_and_moves_to_a_drives_current_directory) {
    ASSERT_TRUE(enterDos("d:\\dsub"));
    ASSERT_TRUE(enterDos(dosDaten()));
    Caller c;
    const int result = datei(c, {[&](win::HWND dlg) {
                                 EXPECT_EQ(rows(dlg, idDrives), (Rows{"[-c-]", "[-d-]"}));
                                 EXPECT_EQ(selection(dlg, idDrives), 0);
                                 choose(dlg, idDrives, "[-d-]");
                                 EXPECT_EQ(text(dlg, idPath), "d:\\dsub");
                                 EXPECT_EQ(filesShown(dlg), Rows{});
                                 EXPECT_EQ(text(dlg, idName), "*.orv");
                                 choose(dlg, idDrives, "[-c-]");
                                 EXPECT_EQ(text(dlg, idPath), dosDaten());
                                 choose(dlg, idDrives, "[-d-]");
                                 type(dlg, "neu.orv");
                                 press(dlg, win::IDOK);
                             }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(c.pathText(), "d:\\dsub");
}

// Chosen or typed, a mapped drive whose folder is missing is told; the box stays on the drive
// the dialog is on.
TEST_F(FileDialog, a_drive_that_cannot_be_reached_is_told_and_never_left_in_the_drive_box) {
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
        ASSERT_TRUE(enterDos(dosDaten()));
        Caller c;
        wt::BoxScript boxes;
        boxes.answer(win::IDOK);
        datei(c, {[&](win::HWND dlg) {
                      for (const Step& s : steps)
                          s(dlg);
                      EXPECT_EQ(selection(dlg, idDrives), 0);
                      EXPECT_EQ(text(dlg, idPath), dosDaten());
                      EXPECT_EQ(filesShown(dlg), (Rows{"Alt.ORV", "lied.orv", "Über Lied.orv"}));
                  },
                  [](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Zugriff auf Laufwerk nicht möglich !!!");
        EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
    }
    // A name on that drive closes in the directory shown, as for a missing directory; the box
    // never showed the drive.
    ASSERT_TRUE(enterDos(dosDaten()));
    Caller c;
    const int result = datei(c, {[&](win::HWND dlg) {
                                 type(dlg, "d:\\neu.orv");
                                 press(dlg, win::IDOK);
                             }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(c.pathText(), dosDaten());
    EXPECT_EQ(c.fileText(), "neu.orv");
}

TEST_F(FileDialog, entering_a_directory_the_user_cannot_read_says_why_nothing_happens) {
    lockedDirectory();
    Caller c;
    wt::BoxScript boxes;
    boxes.answer(win::IDOK);
    {
        OrdinaryUser user;
        datei(c, {[&](win::HWND dlg) {
                      choose(dlg, idDirs, "[gesperrt]");
                      enter(dlg, idDirs);
                      EXPECT_EQ(text(dlg, idPath), dosDaten());
                  },
                  [](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Zugriff auf Verzeichnis nicht möglich !!!");
}

TEST_F(FileDialog, a_current_drive_that_cannot_be_reached_gives_way_to_the_windows_drive) {
    ASSERT_TRUE(enterDos("d:\\dsub"));
    fs::remove_all(drive);
    Caller c;
    datei(c, {[&](win::HWND dlg) {
              EXPECT_EQ(text(dlg, idPath).substr(0, 2), "c:");
              EXPECT_EQ(selection(dlg, idDrives), 0);
              press(dlg, win::IDCANCEL);
          }});
    EXPECT_EQ(win::dosGetDisk(), 2);
}

TEST_F(FileDialog, long_names_and_long_typing_never_write_past_the_buffers) {
    const std::string longFile = std::string(200, 'a') + ".orv";
    const std::string longDir(180, 'v');
    const std::string fitting(127, 'a'); // all a buffer takes, without an extension
    const std::string deepest(126, 'w'); // with its "\\", all a buffer takes
    fs::create_directories(daten / deepest);
    std::ofstream(daten / deepest / "x.mid") << "x";
    std::ofstream(daten / longFile) << "x";
    std::ofstream(daten / fitting) << "x";
    fs::create_directories(daten / longDir);
    Caller c(0, 2); // "Alle Dateien"
    const int result = datei(c, {[&](win::HWND dlg) {
                                 choose(dlg, idFiles, fitting);
                                 EXPECT_EQ(text(dlg, idName), fitting);
                                 // The longest name, and the longest pattern behind it.
                                 wt::chooseItem(win::GetDlgItem(dlg, idTypes), 1);
                                 EXPECT_EQ(text(dlg, idName), std::string(126, 'a') + ".mid");
                                 // The longest directory, the pattern cut behind it.
                                 doubleClick(dlg, idDirs, "[" + deepest + "]");
                                 EXPECT_EQ(text(dlg, idPath), dosDaten() + "\\" + deepest);
                                 EXPECT_EQ(filesShown(dlg), Rows{"x.mid"});
                                 doubleClick(dlg, idDirs, "[..]");
                                 wt::chooseItem(win::GetDlgItem(dlg, idTypes), 0);
                                 choose(dlg, idFiles, longFile);
                                 EXPECT_EQ(text(dlg, idName), "")
                                     << "a name that does not fit is not taken cut";
                                 doubleClick(dlg, idDirs, "[" + longDir + "]");
                                 EXPECT_EQ(text(dlg, idPath), dosDaten()) << "nor is a directory's";
                                 type(dlg, std::string(300, 'x') + "ä");
                                 EXPECT_EQ(text(dlg, idName), std::string(120, 'x'));
                                 type(dlg, std::string(119, 'y') + "ä");
                                 EXPECT_EQ(text(dlg, idName), std::string(119, 'y'))
                                     << "half a letter is not kept";
                                 press(dlg, win::IDOK);
                             }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(c.fileText(), std::string(119, 'y'));
}

TEST_F(FileDialog, a_picked_name_longer_than_the_field_is_read_is_refused_not_cut) {
    const std::string longest(127, 'a'); // what a list hands out, one more than is read back
    std::ofstream(daten / longest) << "x";
    std::ofstream(daten / longest.substr(0, 126)) << "x";
    Caller c(0, 2);
    wt::BoxScript boxes;
    boxes.answer(win::IDOK);
    const int result = datei(c, {[&](win::HWND dlg) {
                                     choose(dlg, idFiles, longest);
                                     press(dlg, win::IDOK);
                                     EXPECT_EQ(text(dlg, idName), longest);
                                 },
                                 [](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Zugriff auf Datei nicht möglich !!!");
}

TEST_F(FileDialog, a_directory_too_long_for_the_buffer_is_listed_but_cannot_be_chosen) {
    const fs::path deep = daten / std::string(60, 'a') / std::string(60, 'b');
    fs::create_directories(deep);
    std::ofstream(deep / "tief.orv") << "x";
    ASSERT_TRUE(enterDos(dosOf(deep)));
    Caller c;
    wt::BoxScript boxes;
    boxes.answer(win::IDOK);
    const int result = datei(c, {[&](win::HWND dlg) {
                                     EXPECT_EQ(text(dlg, idPath), dosOf(deep));
                                     EXPECT_EQ(filesShown(dlg), Rows{"tief.orv"});
                                     type(dlg, "tief.orv");
                                     press(dlg, win::IDOK);
                                 },
                                 [](win::HWND dlg) { press(dlg, win::IDCANCEL); }});
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Zugriff auf Verzeichnis nicht möglich !!!")
        << "cut to fit it would name another directory";
}

TEST_F(FileDialog, a_second_file_dialog_while_one_is_open_is_refused) {
    Caller c, inner;
    int nested = 0;
    datei(c, {[&](win::HWND dlg) {
              nested = dlgDatei(dlg, &inner.info);
              press(dlg, win::IDCANCEL);
          }});
    EXPECT_EQ(nested, -1);
    EXPECT_EQ(inner.info.typeCount, 2) << "the refused record is left alone";
}

TEST_F(FileDialog, looks_like_the_librarys_other_dialogs) {
    for (int i = 0; i < 40; ++i)
        std::ofstream(daten / ("stimme" + std::to_string(i) + ".orv")) << "x";
    Caller plain, checked(DDF_FILEMUSTEXIST | DDF_KEEPROOTSLASH, 1);
    checked.info.caption = "Datei öffnen";
    datei(plain, {[&](win::HWND d) {
              picture(d, "file_dialog");
              wt::pumpMessages();
              press(d, win::IDCANCEL);
          }});
    datei(checked, {[&](win::HWND d) {
              char caption[64] = {};
              win::GetWindowText(d, caption, sizeof caption);
              EXPECT_STREQ(caption, "Datei öffnen");
              win::SendDlgItemMessage(d, idDrives, win::CB_SHOWDROPDOWN, 1, 0);
              picture(d, "file_dialog_drives_open");
              win::SendDlgItemMessage(d, idDrives, win::CB_SHOWDROPDOWN, 0, 0);
              press(d, win::IDCANCEL);
          }});
}

} // namespace
