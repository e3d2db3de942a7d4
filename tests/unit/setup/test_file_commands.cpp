#include "entries.h"
#include "file_commands.h"
#include "file_fixture.h"
#include "gs_data_set.h"
#include "settings_file.h"

#include <climits>
#include <vector>

using namespace orvgs;
using namespace orvialst;

using namespace win;

namespace {

class FileCommands : public FileFixture {
  protected:
    // A settings file with one chorus and one channel-3 entry.
    void makeSettingsFile(const std::string& name) {
        FileBytes bytes{'K', 'X', 2, 0};
        appendRecord(bytes, kindChorus, entry(kindChorus, {{slot::chorusLevel, 7}}).values);
        appendRecord(bytes, kindChannel,
                     entry(kindChannel, {{slot::channel, 3}, {slot::coarseTune, 70}}).values);
        writeFile(path(name), bytes);
    }
    FileDialog choosing(const std::string& name, bool confirm = true) {
        return [this, name, confirm] {
            ++dialogRuns;
            useFile(name);
            return confirm;
        };
    }
    int dialogRuns = 0;
};

TEST_F(FileCommands, open_asks_to_add_or_replace_and_honours_every_answer) {
    makeSettingsFile("neu.orv");
    struct Case {
        int answer;
        std::size_t entries;
        int saved;
        int dialogs;
    };
    for (const Case& c : {Case{IDCANCEL, 1, 1, 0}, Case{IDYES, 3, 0, 1}, Case{IDNO, 2, 1, 1}}) {
        clearEntries();
        insertEntry(newEntry(kindReverb, {{slot::reverbType, 1}}));
        editor.listSaved = 1;
        dialogRuns = 0;
        boxes.clear();
        boxes.answer(c.answer);
        openFileCommand(choosing("neu.orv"));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  "Sollen die neuen Midi-Daten zu den alten hinzugefügt werden?\nFalls nicht, "
                  "werden die alten Midi-Daten gelöscht.");
        EXPECT_EQ(boxes.shown()[0].caption, "Datei öffnen");
        EXPECT_EQ(boxes.shown()[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
        EXPECT_EQ(listed().size(), c.entries) << c.answer;
        EXPECT_EQ(editor.listSaved, c.saved) << c.answer;
        EXPECT_EQ(dialogRuns, c.dialogs) << c.answer;
    }
}

TEST_F(FileCommands,
       open_changes_nothing_when_the_dialog_is_not_confirmed_and_reports_a_missing_file) {
    insertEntry(newEntry(kindReverb, {{slot::reverbType, 1}}));
    boxes.answer(IDNO);
    openFileCommand(choosing("neu.orv", false));
    EXPECT_EQ(listed().size(), 1u);

    clearEntries();
    boxes.answer(IDOK);
    openFileCommand(choosing("fehlt.orv")); // an empty list asks nothing
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, "Beim Öffnen der Datei ist ein Fehler aufgetreten.");
    EXPECT_EQ(boxes.shown()[1].caption, "Fehler");
    EXPECT_EQ(boxes.shown()[1].owner, editor.mainWindow);
}

TEST_F(FileCommands, a_file_that_cannot_be_taken_leaves_the_list_and_its_saved_state) {
    writeFile(path("lied.mid"), FileBytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
    writeFile(path("fremd.orv"), FileBytes{'M', 'T', 'h', 'd'});
    std::filesystem::create_directory(folder / "ordner.orv");
    struct Case {
        const char* name;
        const char* told; // the box after the question
    };
    const Case cases[] = {
        {"fehlt.orv", "Beim Öffnen der Datei ist ein Fehler aufgetreten."},
        {"fremd.orv", "Dies ist keine Orvial Set-Up Datei!"},
        {"ordner.orv", "Dies ist ein Verzeichnis und keine Datei!"},
        {"lied.mid", "Die Datei enthält keine Meldung, die sich in Midi-Daten übernehmen lässt."},
    };
    for (const Case& c : cases) {
        for (int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(std::string(c.name) + (answer == IDNO ? " replacing" : " adding"));
            clearEntries();
            insertEntry(newEntry(kindReverb, {{slot::reverbType, 1}}));
            editor.listSaved = 0;
            boxes.clear();
            boxes.answer(answer);
            boxes.answer(IDOK);
            openFileCommand(choosing(c.name));
            ASSERT_EQ(boxes.shown().size(), 2u);
            EXPECT_EQ(boxes.shown()[1].text, c.told);
            EXPECT_EQ(listed().size(), 1u) << "the old list is kept";
            EXPECT_EQ(editor.listSaved, 0) << "so that quitting still warns";
        }
    }
}

// The exports come back as the list they were written from, and join a list as a file read does.
TEST_F(FileCommands, open_reads_the_editors_own_midi_and_sysex_exports_into_the_list) {
    struct Case {
        const char* name;
        bool midi;
        int dest, selection;
        bool drum; // its settings travel as controllers, which a .syx file leaves out
    };
    const Case cases[] = {{"lied.MID", true, toMidiFileTrack, bothMessages, true},
                          {"roh.syx", false, toSysexFile, sysexOnly, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearEntries();
        insertEntry(newEntry(kindChorus, {{slot::chorusLevel, 7}}));
        if (c.drum) insertEntry(newEntry(kindDrum, {{slot::note, 36}, {slot::drumLevel, 90}}));
        insertEntry(newEntry(kindReverb, {{slot::reverbType, 4}, {slot::reverbTime, 50}}));
        const std::vector<std::string> before = rows();
        saveFileCommand([&] {
            useFile(c.name);
            setMidiFileFormat(c.midi);
            setDestination(c.dest);
            setMessageSelection(c.selection);
            return true;
        });
        editor.listSaved = 0;
        boxes.clear();
        boxes.answer(IDNO); // replace
        openFileCommand(choosing(c.name));
        ASSERT_EQ(boxes.shown().size(), 1u) << boxes.shown().back().text;
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(editor.listSaved, 1);

        // Added to a list that holds them already: the one question of a reading.
        boxes.clear();
        boxes.answer(IDYES); // add
        boxes.answer(IDNO);  // keep the listed entries
        openFileCommand(choosing(c.name));
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[1].caption, "Doppelter Eintrag");
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(editor.listSaved, 0);
    }
}

TEST_F(FileCommands, save_refuses_an_empty_list) {
    boxes.answer(IDOK);
    saveFileCommand(choosing("x.orv"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Keine Midi-Daten vorhanden!");
    EXPECT_EQ(boxes.shown()[0].caption, "Datei speichern");
    EXPECT_EQ(boxes.shown()[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(dialogRuns, 0);
}

TEST_F(FileCommands, only_a_settings_file_marks_the_list_saved) {
    insertEntry(newEntry(kindDrum, {{slot::note, 36}}));
    struct Case {
        const char* name;
        bool midi;
        int dest;
        int saved;
        std::size_t size;
    };
    for (const Case& c : {Case{"a.mid", true, 0, 0, 63}, Case{"a.syx", false, -1, 0, 11},
                          Case{"a.orv", false, 0, 1, 38}}) {
        editor.listSaved = 0;
        saveFileCommand([&] {
            useFile(c.name);
            setMidiFileFormat(c.midi);
            setDestination(c.dest);
            setMessageSelection(bothMessages);
            return true;
        });
        EXPECT_EQ(editor.listSaved, c.saved) << c.name;
        EXPECT_EQ(readFile(path(c.name)).size(), c.size) << c.name;
    }
}

TEST_F(FileCommands, a_declined_save_or_an_unconfirmed_dialog_leaves_the_saved_state_alone) {
    insertEntry(newEntry(kindDrum, {{slot::note, 36}}));
    writeFile(path("da.orv"), FileBytes{'K', 'X', 0, 0});
    for (int saved : {0, 1}) {
        editor.listSaved = static_cast<std::int16_t>(saved);
        boxes.answer(IDNO); // "Die Datei existiert !"
        saveFileCommand(choosing("da.orv"));
        EXPECT_EQ(editor.listSaved, saved);
        saveFileCommand(choosing("da.orv", false));
        EXPECT_EQ(editor.listSaved, saved);
        boxes.answer(IDYES); // add to the list
        openFileCommand(choosing("da.orv", false));
        EXPECT_EQ(editor.listSaved, saved);
    }
    EXPECT_EQ(readFile(path("da.orv")), (FileBytes{'K', 'X', 0, 0}));
}

TEST_F(FileCommands, a_failed_save_is_reported) {
    insertEntry(newEntry(kindDrum, {{slot::note, 36}}));
    editor.listSaved = 0;
    boxes.answer(IDOK);
    saveFileCommand(choosing("fehlt/a.orv"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Beim Speichern der Midi-Daten ist ein Fehler aufgetreten.");
    EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
    EXPECT_EQ(editor.listSaved, 0);
}

TEST_F(FileCommands, the_file_named_at_start_is_read_with_every_kind) {
    makeSettingsFile("start.orv");
    editor.kindFilter = 0;
    readStartupFile(path("start.orv"));
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_EQ(editor.listSaved, 1);

    clearEntries();
    boxes.answer(IDOK);
    readStartupFile(path("fehlt.orv"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Beim Öffnen der Datei ist ein Fehler aufgetreten.");

    readStartupFile(""); // no name, nothing read and nothing said
    EXPECT_EQ(boxes.shown().size(), 1u);

    // An export is read through the import, as Öffnen reads it.
    clearEntries();
    writeFile(path("start.syx"), orvtest::dataSet(0x10, 0x42, {0x40, 0x00, 0x05, 64 + 3}));
    readStartupFile(path("start.syx"));
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(listed()[0]->kind, kindTuning);
    EXPECT_EQ(listed()[0]->values[slot::keyShift], 64 + 3);
}

TEST_F(FileCommands, the_start_file_is_every_argument_joined_and_a_first_double_dash_ends_options) {
    const struct {
        std::vector<const char*> args;
        const char* file;
    } cases[] = {
        {{"orvialst"}, ""},
        {{"orvialst", "lied.orv"}, "lied.orv"},
        {{"orvialst", "mein", "lied.orv"}, "mein lied.orv"}, // a name with a blank, unquoted
        {{"orvialst", "--", "--version"}, "--version"},
        {{"orvialst", "--", "-lied.orv", "2"}, "-lied.orv 2"},
        {{"orvialst", "a.orv", "--"}, "a.orv --"}, // only a first -- ends the options
    };
    for (const auto& c : cases)
        EXPECT_EQ(startupCommandLine(static_cast<int>(c.args.size()), c.args.data()), c.file);
}

// A file manager hands over the whole path, however deep the folder: the host's limit counts.
// A name longer than the host allows, cut, would name another file, so it is refused.
TEST_F(FileCommands, a_deep_path_from_the_command_line_opens_and_one_past_the_hosts_limit_fails) {
    std::string folders;
    while (path(folders).size() < 300)
        folders += "ein-recht-tief-verschachtelter-ordner/";
    std::filesystem::create_directories(path(folders));
    makeSettingsFile(folders + "lied.orv");
    readStartupFile(path(folders + "lied.orv"));
    EXPECT_EQ(listed().size(), 2u);

    clearEntries();
    boxes.answer(IDOK);
    readStartupFile("/" + std::string(PATH_MAX, 'x'));
    EXPECT_TRUE(listed().empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Beim Öffnen der Datei ist ein Fehler aufgetreten.");
    EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
}

} // namespace
