#include "open_save_fixture.h"
#include "resources/file_dialogs.h"
#include "scratch_folder.h"

#include <win/files.h>
#include <win/testing.h>

#include <fstream>

using namespace orvgs;
using namespace orvialst;

using namespace open_save_test;
using win::HWND;

namespace {

using Rows = std::vector<std::string>;
const Rows orvRows{"[-c-]", "[..]", "[Lieder]", "[sub]", "a.orv", "B.ORV"};

class OpenSaveDialogTest : public OpenSaveFixture {};

TEST_F(OpenSaveDialogTest, first_save_dialog_offers_the_settings_file_and_lists_its_files) {
    const int result = run(133, {[&](HWND d) {
                               EXPECT_EQ(text(d, 120), "*.orv");
                               EXPECT_EQ(text(d, 121), dosOf(folder));
                               EXPECT_EQ(rows(d), orvRows);
                               EXPECT_TRUE(ticked(d, 125));
                               EXPECT_FALSE(ticked(d, 126));
                               EXPECT_FALSE(ticked(d, 128));
                               for (int content : {122, 123, 124}) {
                                   EXPECT_FALSE(ticked(d, content)) << content;
                                   EXPECT_FALSE(enabled(d, content)) << content;
                               }
                               for (int kind = 100; kind <= 105; ++kind)
                                   EXPECT_TRUE(ticked(d, kind)) << kind;
                               EXPECT_TRUE(win::testing::saveScreenshot(
                                   d, orvtest::screenshotFolder() + "/save_dialog.png"));
                               press(d, 2);
                           }});
    EXPECT_EQ(result, 2);
}

TEST_F(OpenSaveDialogTest, type_radios_change_the_extension_the_listing_and_the_content_radios) {
    run(133, {[&](HWND d) {
            type(d, "Konzert.orv");
            press(d, 126);
            EXPECT_EQ(text(d, 120), "Konzert.mid");
            EXPECT_EQ(rows(d), (Rows{"[-c-]", "[..]", "[Lieder]", "[sub]"}))
                << "only konzert.mid would match, and it does not exist";
            EXPECT_TRUE(ticked(d, 123));
            for (int content : {122, 123, 124})
                EXPECT_TRUE(enabled(d, content)) << content;

            // The content group is its own: "nur Controller" leaves the type ticked.
            press(d, 124);
            EXPECT_TRUE(ticked(d, 124));
            EXPECT_FALSE(ticked(d, 123));
            EXPECT_TRUE(ticked(d, 126));

            press(d, 128);
            EXPECT_EQ(text(d, 120), "Konzert.syx");
            EXPECT_TRUE(ticked(d, 122));
            EXPECT_FALSE(ticked(d, 124));
            EXPECT_TRUE(enabled(d, 122));
            EXPECT_FALSE(enabled(d, 123));
            EXPECT_FALSE(enabled(d, 124));
            EXPECT_FALSE(ticked(d, 126));

            type(d, "*.mid");
            press(d, 126);
            EXPECT_EQ(rows(d), (Rows{"[-c-]", "[..]", "[Lieder]", "[sub]", "c.mid"}));

            // A directory picked in the list leaves only the mask of the type.
            choose(d, "[sub]");
            EXPECT_EQ(text(d, 120), "sub\\");
            press(d, 125);
            EXPECT_EQ(text(d, 120), "*.orv");
            for (int content : {122, 123, 124})
                EXPECT_FALSE(ticked(d, content) || enabled(d, content)) << content;
            press(d, 2);
        }});
}

TEST_F(OpenSaveDialogTest, an_accepted_save_leaves_name_type_and_content_in_the_editor_state) {
    struct Case {
        std::vector<int> clicksFirst;
        const char* typed;
        std::vector<int> clicksAfter;
        const char* filePath; // in the folder of the test
        bool midiFile;
        int selection;
        int destination;
    };
    const Case cases[] = {
        // The name keeps the case it was typed in; only the extension is the type's own.
        {{}, "LIED.MID", {}, "LIED.mid", true, bothMessages, toMidiFileTrack},
        {{}, "Lied.Mid", {126, 124}, "Lied.mid", true, controllersOnly, toMidiFileTrack},
        {{}, "roh.syx", {}, "roh.syx", false, sysexOnly, toSysexFile},
        {{126}, "Neu.ORV", {}, "Neu.orv", false, bothMessages, toMidiFileTrack},
        {{}, "NeuesLied.orv", {}, "NeuesLied.orv", false, bothMessages, toMidiFileTrack},
        // A typed folder stays with the name, whatever its extension.
        {{}, "sub\\Ding.mid", {}, "sub\\Ding.mid", true, bothMessages, toMidiFileTrack},
        // Without an extension the name gets the chosen type's.
        {{126}, "ohne", {}, "ohne.mid", true, bothMessages, toMidiFileTrack},
        // The folder as the host spells it, the new file as typed.
        {{}, "SUB\\OHNE", {}, "sub\\OHNE.orv", false, bothMessages, toMidiFileTrack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(enterDos(dosOf(folder)));
        setMessageSelection(controllersOnly == c.selection ? sysexOnly : controllersOnly);
        setMidiFileFormat(!c.midiFile);
        setDestination(toMidiFileTrack); // as the save command sets it
        std::strcpy(editor.filePath, "*.orv");
        const int result = run(133, {[&](HWND d) {
                                   for (int id : c.clicksFirst)
                                       press(d, id);
                                   type(d, c.typed);
                                   for (int id : c.clicksAfter)
                                       press(d, id);
                                   press(d, 1);
                               }});
        EXPECT_EQ(result, 1) << c.typed;
        EXPECT_EQ(editor.filePath, dosOf(folder) + "\\" + c.filePath);
        EXPECT_EQ(midiFileFormat(), c.midiFile) << c.typed;
        EXPECT_EQ(messageSelection(), c.selection) << c.typed;
        EXPECT_EQ(destination(), c.destination) << c.typed;
        EXPECT_EQ(editor.kindFilter & allKinds, allKinds) << c.typed;
    }
}

// A typed name that begins with "/" is the host's own path, and a whole path may be as long as
// the host allows: both dialogs take the file it names, as the host spells it.
TEST_F(OpenSaveDialogTest, a_typed_host_path_of_any_length_names_that_file_in_open_and_save) {
    std::string deep = (folder / "Lieder").string();
    while (deep.size() < 220)
        deep += "/Ein-tief-verschachtelter-Ordner";
    fs::create_directories(deep);
    const std::string shallow = (folder / "Lieder").string();
    for (const std::string& dir : {shallow, deep})
        std::ofstream(dir + "/Lied.orv", std::ios::binary).write("KX\0\0", 4);
    struct Case {
        int dialog;
        std::string typed;
        std::string host; // the file chosen
        bool midiFile;
    } const cases[] = {
        {123, shallow + "/Lied.orv", shallow + "/Lied.orv", false},
        {123, deep + "/Lied.orv", deep + "/Lied.orv", false},
        {133, shallow + "/Neu.mid", shallow + "/Neu.mid", true},
        {133, deep + "/Neu.orv", deep + "/Neu.orv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(enterDos(dosOf(folder)));
        setDestination(toMidiFileTrack);
        std::strcpy(editor.filePath, "*.orv");
        const int result = run(c.dialog, {[&](HWND d) {
                                   type(d, c.typed);
                                   press(d, 1);
                               }});
        EXPECT_EQ(result, 1);
        EXPECT_EQ(win::hostPath(editor.filePath), c.host) << editor.filePath;
        if (c.dialog == 133) {
            EXPECT_EQ(midiFileFormat(), c.midiFile);
        }
    }
}

TEST_F(OpenSaveDialogTest, the_kind_boxes_become_the_kind_bits_and_open_leaves_the_output_alone) {
    setMessageSelection(controllersOnly);
    setDestination(toDevice);
    const std::uint8_t outputBefore = editor.outputMode;
    const int result = run(123, {[&](HWND d) {
                               press(d, 104); // "Hall"
                               press(d, 101); // "Schlagzeug"
                               type(d, "a.orv");
                               press(d, 1);
                           }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(editor.filePath, dosOf(folder) + "\\a.orv");
    for (int kind = 100; kind <= 105; ++kind)
        EXPECT_EQ(kindIncluded(kind), kind != 104 && kind != 101) << kind;
    EXPECT_EQ(messageSelection(), controllersOnly);
    EXPECT_EQ(editor.outputMode, outputBefore);
}

TEST_F(OpenSaveDialogTest, moves_between_directories_by_typing_and_double_clicking) {
    const std::string top = dosOf(folder);
    const int result =
        run(123, {[&](HWND d) {
                      type(d, "Sub");
                      press(d, 1); // a directory's name moves into it and shows the mask again
                      EXPECT_EQ(text(d, 121), top + "\\sub");
                      EXPECT_EQ(text(d, 120), "*.orv");
                      type(d, "..\\");
                      press(d, 1);
                      EXPECT_EQ(text(d, 121), top);
                      EXPECT_EQ(rows(d), orvRows);
                      doubleClick(d, "[Lieder]");
                  },
                  [&](HWND d) {
                      EXPECT_EQ(text(d, 121), top + "\\Lieder");
                      EXPECT_EQ(text(d, 120), "*.orv");
                      EXPECT_EQ(rows(d), (Rows{"[-c-]", "[..]", "alt.orv"}));
                      doubleClick(d, "[..]");
                  },
                  [&](HWND d) {
                      EXPECT_EQ(text(d, 121), top);
                      doubleClick(d, "[-c-]");
                  },
                  [&](HWND d) {
                      EXPECT_EQ(text(d, 121), "c:\\");
                      type(d, top + "\\LIEDER"); // a directory typed with its whole path
                      press(d, 1);
                      EXPECT_EQ(text(d, 121), top + "\\Lieder");
                      doubleClick(d, "alt.orv"); // a file is accepted
                  }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(editor.filePath, top + "\\Lieder\\alt.orv"); // the folder as the host spells it
    EXPECT_EQ(win::getCurrentDosDirectory(), top + "\\Lieder");
}

TEST_F(OpenSaveDialogTest, patterns_list_without_closing_and_a_missing_path_keeps_the_dialog) {
    const std::string top = dosOf(folder);
    const int result =
        run(133, {[&](HWND d) {
                struct Case {
                    const char* typed;
                    const char* nameAfter;
                    Rows files;
                };
                const Case cases[] = {
                    {"*.MID", "*.mid", {"c.mid"}},
                    {"?.syx", "?.syx", {"d.syx"}},
                    {"*", "*", {"d.syx"}}, // no extension: the type the last name ticked
                    {"*.*", "*.*", {"a.orv", "B.ORV", "c.mid", "d.syx", "notiz.txt"}},
                };
                for (const Case& c : cases) {
                    type(d, c.typed);
                    press(d, 1);
                    EXPECT_EQ(text(d, 120), c.nameAfter) << c.typed;
                    Rows files;
                    for (const std::string& r : rows(d))
                        if (r[0] != '[') files.push_back(r);
                    EXPECT_EQ(files, c.files) << c.typed;
                }
                // Nothing to list there: the current directory by the default pattern, the name
                // stays.
                type(d, "fehlt\\*.txt");
                press(d, 1);
                EXPECT_EQ(text(d, 120), "fehlt\\*.txt");
                EXPECT_EQ(text(d, 121), top);
                EXPECT_EQ(rows(d), (Rows{"[-c-]", "[..]", "[Lieder]", "[sub]", "d.syx"}));
                press(d, 2);
            }});
    EXPECT_EQ(result, 2);
}

// A listed name is the host's own, so picking it names that file; a pattern matches whatever
// the case, and ";" joins several.
TEST_F(OpenSaveDialogTest, both_dialogs_list_names_as_the_host_spells_them_and_take_patterns) {
    const std::string top = dosOf(folder);
    for (int id : {123, 133}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(enterDos(top));
        run(id, {[&](HWND d) {
                EXPECT_EQ(rows(d), (Rows{"[-c-]", "[..]", "[Lieder]", "[sub]", "a.orv", "B.ORV"}));
                choose(d, "B.ORV");
                EXPECT_EQ(text(d, 120), "B.ORV");
                if (const char* dir = std::getenv("ORVIAL_SCREENSHOT_DIR"); dir && id == 133) {
                    EXPECT_TRUE(win::testing::saveScreenshot(
                        d, std::string(dir) + "/save_dialog_host_spelling.png"));
                }
                type(d, "*.mid;*.SYX");
                press(d, 1);
                EXPECT_EQ(text(d, 120), "*.mid;*.SYX");
                EXPECT_EQ(rows(d), (Rows{"[-c-]", "[..]", "[Lieder]", "[sub]", "c.mid", "d.syx"}));
                type(d, "LIEDER\\*.MID");
                press(d, 1);
                EXPECT_EQ(text(d, 121), top + "\\Lieder");
                EXPECT_EQ(rows(d), (Rows{"[-c-]", "[..]", "Song.Mid"}));
                press(d, 2);
            }});
    }
}

// Said in the dialog, the name can be mended at once; nothing is taken.
TEST_F(OpenSaveDialogTest, a_name_that_cannot_be_opened_or_written_is_told_and_the_dialog_stays) {
    struct Case {
        int dialog;
        const char* typed;
        const char* told;
    };
    const Case cases[] = {
        {123, "fehlt.orv", "Die Datei existiert nicht!"},
        {123, "fehlt\\a.orv", "Die Datei existiert nicht!"},
        {133, "fehlt\\neu.orv",
         "Das Verzeichnis der Datei existiert nicht oder ist nicht zugänglich!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::strcpy(editor.filePath, "*.orv");
        win::testing::BoxScript boxes;
        boxes.answer(win::IDOK);
        HWND dialog = 0;
        const int result = run(c.dialog, {[&](HWND d) {
                                              dialog = d;
                                              type(d, c.typed);
                                              press(d, 1);
                                              EXPECT_EQ(text(d, 121), dosOf(folder));
                                          },
                                          [](HWND d) { press(d, 2); }});
        EXPECT_EQ(result, 2);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.told);
        EXPECT_EQ(boxes.shown()[0].caption, c.dialog == 123 ? "Datei öffnen" : "Datei speichern");
        EXPECT_EQ(boxes.shown()[0].owner, dialog);
        EXPECT_STREQ(editor.filePath, "*.orv");
    }
}

TEST_F(OpenSaveDialogTest, an_empty_name_disables_ok) {
    run(123, {[&](HWND d) {
            type(d, "");
            EXPECT_FALSE(enabled(d, 1));
            type(d, "x");
            EXPECT_TRUE(enabled(d, 1));
            type(d, "");
            choose(d, "a.orv"); // a picked name is a name again
            EXPECT_EQ(text(d, 120), "a.orv");
            EXPECT_TRUE(enabled(d, 1));
            press(d, 2);
        }});
}

TEST_F(OpenSaveDialogTest, cancelling_keeps_the_state_but_not_the_directory) {
    std::strcpy(editor.filePath, "alt.orv");
    editor.kindFilter = 0x05;
    editor.outputMode = 0x06;
    const int result = run(133, {[&](HWND d) {
                               press(d, 128);
                               press(d, 105);
                               type(d, "sub");
                               press(d, 1);
                               press(d, 2);
                           }});
    EXPECT_EQ(result, 2);
    EXPECT_STREQ(editor.filePath, "alt.orv");
    EXPECT_EQ(editor.kindFilter, 0x05);
    EXPECT_EQ(editor.outputMode, 0x06);
    EXPECT_EQ(win::getCurrentDosDirectory(), dosOf(folder) + "\\sub");
}

TEST_F(OpenSaveDialogTest, a_name_with_its_directory_starts_the_dialog_there) {
    std::strcpy(editor.filePath, (dosOf(folder) + "\\LIEDER\\Song.Mid").c_str());
    run(123, {[&](HWND d) {
            EXPECT_EQ(text(d, 121), dosOf(folder) + "\\Lieder");
            EXPECT_EQ(text(d, 120), "Song.Mid") << "the name as it was spelled";
            EXPECT_EQ(rows(d), (Rows{"[-c-]", "[..]", "Song.Mid"}));
            EXPECT_TRUE(
                win::testing::saveScreenshot(d, orvtest::screenshotFolder() + "/open_dialog.png"));
            press(d, 2);
        }});
}

TEST(OpenSaveNames, file_part_and_extension) {
    struct Case {
        const char* name;
        const char* part;
        const char* nameAfter;
        const char* extension;
    };
    const Case cases[] = {
        {"c:\\lieder\\song.mid", "song.mid", "c:\\lieder\\song.mid", ".mid"},
        {"d:lied.orv", "lied.orv", "d:lied.orv", ".orv"},
        {"lied.alt.syx", "lied.alt.syx", "lied.alt.syx", ".alt.syx"},
        {"ver.zeichnis\\lied", "lied", "ver.zeichnis\\lied", ""},
        {"sub\\", "*", "sub\\*", ""},
        {"c:", "*", "c:*", ""},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        const std::string original = name;
        EXPECT_EQ(OpenSaveDialog::extensionOf(original), original.size() - std::strlen(c.extension))
            << c.name;
        EXPECT_EQ(OpenSaveDialog::filePart(name), c.part) << c.name;
        EXPECT_EQ(name, c.nameAfter) << c.name;
    }
}

} // namespace

namespace {

TEST(FileDialogTemplates, are_sound_and_carry_their_ids_captions_and_sizes) {
    struct Case {
        const win::DialogTemplate& dialog;
        unsigned id;
        const char* caption;
        int height;
    };
    const Case cases[] = {{openDialogTemplate(), 123, "Öffnen", 165},
                          {saveDialogTemplate(), 133, "Speichern", 208}};
    for (const Case& c : cases) {
        EXPECT_TRUE(win::validateDialog(c.dialog).empty()) << win::validateDialog(c.dialog)[0];
        EXPECT_EQ(c.dialog.id, c.id);
        EXPECT_STREQ(c.dialog.caption, c.caption);
        EXPECT_EQ(c.dialog.cx, 163);
        EXPECT_EQ(c.dialog.cy, c.height);
    }
}

} // namespace

namespace {

// Leaving the name takes it up, so its extension ticks the type before anything else happens;
// leaving the list takes its selection away.
TEST_F(OpenSaveDialogTest, leaving_the_name_takes_it_up_and_leaving_the_list_clears_its_choice) {
    run(133, {[&](HWND d) {
            type(d, "KONZERT.MID");
            EXPECT_TRUE(ticked(d, 125)) << "typing alone changes no type";
            choose(d, "[sub]");
            EXPECT_TRUE(ticked(d, 126)) << "the name was taken up when the list took the focus";
            EXPECT_EQ(text(d, 120), "sub\\");
            EXPECT_GE(win::SendDlgItemMessage(d, 115, win::LB_GETCURSEL, 0, 0), 0);
            press(d, 104);
            EXPECT_EQ(win::SendDlgItemMessage(d, 115, win::LB_GETCURSEL, 0, 0), -1);
            press(d, 2);
        }});
}

} // namespace
