#include "entries.h"
#include "file_fixture.h"
#include "settings_file.h"

using namespace orvgs;
using namespace orvialst;

using namespace win;

namespace {

class SettingsFile : public FileFixture {
  protected:
    // Records in file order, read from a file made of them.
    FileBytes fileOf(std::int16_t count, const std::vector<SettingEntry>& records) {
        FileBytes bytes{'K', 'X', static_cast<std::uint8_t>(count & 0xFF),
                        static_cast<std::uint8_t>((count >> 8) & 0xFF)};
        for (const SettingEntry& e : records)
            appendRecord(bytes, e.kind, e.values);
        return bytes;
    }
    int readBytes(const FileBytes& bytes) {
        writeFile(path("in.orv"), bytes);
        useFile("in.orv");
        return readSettingsFile();
    }
};

TEST_F(SettingsFile, writes_three_entries_newest_first_in_106_bytes_and_reads_them_back_reversed) {
    insertEntry(newEntry(kindChannel, {{slot::channel, 5}, {slot::pitchBendRange, 12}}));
    insertEntry(newEntry(kindReverb, {{slot::reverbType, 4}, {slot::reverbLevel, 100}}));
    insertEntry(newEntry(kindDrum, {{slot::note, 36}, {slot::drumPan, 0}}));
    useFile("lied.orv");
    ASSERT_EQ(writeSettingsFile(), WriteResult::written);
    const FileBytes written = readFile(path("lied.orv"));
    ASSERT_EQ(written.size(), 106u);
    EXPECT_EQ(FileBytes(written.begin(), written.begin() + 6), (FileBytes{'K', 'X', 3, 0, 101, 0}));
    EXPECT_EQ(written[4 + 34], 104); // the reverb entry second
    EXPECT_EQ(written[4 + 68], 100); // the oldest last

    clearEntries();
    ASSERT_EQ(readSettingsFile(), 1);
    ASSERT_EQ(listed().size(), 3u);
    EXPECT_EQ(listed()[0]->kind, kindChannel); // reversed: the file's last record is now newest
    EXPECT_EQ(listed()[0]->values[slot::pitchBendRange], 12);
    EXPECT_EQ(listed()[2]->kind, kindDrum);
    useFile("again.orv");
    ASSERT_EQ(writeSettingsFile(), WriteResult::written);
    clearEntries();
    useFile("again.orv");
    ASSERT_EQ(readSettingsFile(), 1);
    useFile("third.orv");
    ASSERT_EQ(writeSettingsFile(), WriteResult::written);
    EXPECT_EQ(readFile(path("third.orv")), written); // two reversals give the original order
    EXPECT_EQ(filesInFolder().size(), 3u);           // no temporary file left behind
}

TEST_F(SettingsFile, writes_and_reads_only_the_included_kinds) {
    insertEntry(newEntry(kindChannel, {{slot::channel, 1}, {slot::coarseTune, 64}}));
    insertEntry(newEntry(kindReverb, {{slot::reverbType, 0}}));
    editor.kindFilter = 1 << (kindReverb - kindChannel);
    useFile("hall.orv");
    ASSERT_EQ(writeSettingsFile(), WriteResult::written);
    EXPECT_EQ(readFile(path("hall.orv")).size(), 4u + 34u);

    clearEntries();
    editor.kindFilter = allKinds & ~(1 << (kindChannel - kindChannel));
    insertEntry(newEntry(kindChannel, {{slot::channel, 1}, {slot::coarseTune, 40}}));
    // A channel record equal to the listed one is skipped with its kind, so nothing is asked.
    ASSERT_EQ(readBytes(fileOf(2, {entry(kindChannel, {{slot::channel, 1}, {slot::coarseTune, 88}}),
                                   entry(kindChorus, {{slot::chorusRate, 3}})})),
              1);
    ASSERT_EQ(listed().size(), 2u);
    EXPECT_EQ(listed()[0]->kind, kindChorus);
    EXPECT_EQ(listed()[1]->values[slot::coarseTune], 40);
}

TEST_F(SettingsFile, asks_once_about_duplicates_and_the_answer_holds_for_the_whole_reading) {
    for (int answer : {IDYES, IDNO}) {
        clearEntries();
        insertEntry(newEntry(kindChannel, {{slot::channel, 3}, {slot::coarseTune, 40}}));
        insertEntry(newEntry(kindTuning, {{slot::keyShift, 40}}));
        boxes.clear();
        boxes.answer(answer);
        ASSERT_EQ(
            readBytes(fileOf(3, {entry(kindChannel, {{slot::channel, 3}, {slot::coarseTune, 88}}),
                                 entry(kindDrum, {{slot::note, 40}, {slot::drumLevel, 9}}),
                                 entry(kindTuning, {{slot::keyShift, 88}})})),
            1);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Entsprechende Midi-Daten sind bereits vorhanden. Sollen "
                                         "die vorhandenen Daten ersetzt werden ?");
        EXPECT_EQ(boxes.shown()[0].caption, "Doppelter Eintrag");
        EXPECT_EQ(boxes.shown()[0].style, MB_YESNO | MB_ICONQUESTION);
        ASSERT_EQ(listed().size(), 3u);
        const int expected = answer == IDYES ? 88 : 40;
        for (const SettingEntry* e : listed()) {
            if (e->kind == kindChannel) {
                EXPECT_EQ(e->values[slot::coarseTune], expected);
            }
            if (e->kind == kindTuning) {
                EXPECT_EQ(e->values[slot::keyShift], expected);
            }
        }
        EXPECT_EQ(rows().size(), 3u);
    }
}

TEST_F(SettingsFile, refuses_anything_that_is_not_a_settings_file) {
    insertEntry(newEntry(kindChorus, {{slot::chorusLevel, 1}}));
    for (const FileBytes& bytes :
         {FileBytes{'M', 'T', 'h', 'd', 0, 0, 0, 6}, FileBytes{'K'}, FileBytes{}}) {
        boxes.clear();
        boxes.answer(IDOK);
        ASSERT_EQ(readBytes(bytes), 1);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Dies ist keine Orvial Set-Up Datei!");
        EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
        EXPECT_EQ(boxes.shown()[0].style, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(listed().size(), 1u);
    }
    useFile("missing.orv");
    EXPECT_EQ(readSettingsFile(), 0);

    // A directory opens like a file on this system, but is told as what it is.
    std::filesystem::create_directories(path("ordner.orv"));
    useFile("ordner.orv");
    boxes.clear();
    boxes.answer(IDOK);
    EXPECT_EQ(readSettingsFile(), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Dies ist ein Verzeichnis und keine Datei!");
    EXPECT_EQ(boxes.shown()[0].caption, "Datei öffnen");
    EXPECT_EQ(boxes.shown()[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(listed().size(), 1u);
}

// A file that ends before its count is told with how much of it could be read, and its entries
// are taken only when the user asks for them; what is there then counts as not saved, since
// saving it back would lose the rest. A record of no kind of this system is told, not hidden.
TEST_F(SettingsFile, tells_how_much_of_a_cut_or_damaged_file_was_read_and_takes_it_only_on_yes) {
    const SettingEntry chorus = entry(kindChorus, {{slot::chorusLevel, 5}});
    const SettingEntry hall = entry(kindReverb, {{slot::reverbType, 1}});
    const std::string take = "\n\nSollen die gelesenen Einträge trotzdem übernommen werden ?";
    FileBytes cut = fileOf(2, {chorus, hall});
    cut.resize(cut.size() - 1);
    const FileBytes garbage{'K', 'X', 6, 0, 'g', 'a', 'r', 'b', 'a', 'g', 'e'};
    struct Case {
        const char* what;
        FileBytes bytes;
        std::string told; // the box's text, empty for none
        UINT style;
        std::size_t takenOnYes;
    };
    const std::vector<Case> cases{
        {"count above the records", fileOf(5, {chorus, hall}),
         "Die Datei ist unvollständig: Von ihren 5 Einträgen konnten nur 2 gelesen werden." + take,
         MB_YESNO | MB_ICONQUESTION, 2},
        {"last record cut short", cut,
         "Die Datei ist unvollständig: Von ihren 2 Einträgen konnte nur einer gelesen werden." +
             take,
         MB_YESNO | MB_ICONQUESTION, 1},
        {"records too short for one", garbage,
         "Die Datei ist unvollständig: Von ihren 6 Einträgen konnte keiner gelesen werden.",
         MB_OK | MB_ICONEXCLAMATION, 0},
        {"its only record missing", FileBytes{'K', 'X', 1, 0},
         "Die Datei ist unvollständig: Ihr einziger Eintrag konnte nicht gelesen werden.",
         MB_OK | MB_ICONEXCLAMATION, 0},
        {"kind outside 100..105", fileOf(2, {entry(99, {{9, 1}}), entry(106, {{9, 1}})}),
         "2 Einträge der Datei enthalten ungültige Werte und wurden nicht übernommen.",
         MB_OK | MB_ICONEXCLAMATION, 0},
        {"negative count", fileOf(-1, {chorus, hall}), "", 0, 0},
        {"count 0", fileOf(0, {chorus, hall}), "", 0, 0},
        {"no count", FileBytes{'K', 'X'}, "", 0, 0},
    };
    const SettingEntry kept = entry(kindTuning, {{slot::keyShift, 70}});
    for (const Case& c : cases) {
        for (int answer : {IDYES, IDNO}) {
            SCOPED_TRACE(std::string(c.what) + (answer == IDYES ? ", Ja" : ", Nein"));
            clearEntries();
            insertEntry(new SettingEntry(kept));
            editor.listSaved = 1;
            boxes.clear();
            const bool asked = (c.style & MB_TYPEMASK) == MB_YESNO;
            if (!c.told.empty()) boxes.answer(asked ? answer : IDOK);
            EXPECT_EQ(readBytes(c.bytes), 1);
            if (c.told.empty()) {
                EXPECT_TRUE(boxes.shown().empty());
            } else {
                ASSERT_EQ(boxes.shown().size(), 1u);
                EXPECT_EQ(boxes.shown()[0].text, c.told);
                EXPECT_EQ(boxes.shown()[0].caption, "Datei öffnen");
                EXPECT_EQ(boxes.shown()[0].style, c.style);
            }
            const std::size_t taken = asked && answer == IDNO ? 0 : c.takenOnYes;
            EXPECT_EQ(listed().size(), 1 + taken);
            EXPECT_EQ(editor.listSaved, asked && answer == IDYES ? 0 : 1);
        }
    }
}

// Values no dialog produces still have their handling in the editor, so their records load as
// they are; only a channel or drum entry whose key its row cannot carry back is refused, and the
// user hears of it once per reading.
TEST_F(SettingsFile,
       keeps_records_with_values_beyond_the_dialogs_and_refuses_keys_the_row_cannot_carry) {
    std::vector<SettingEntry> kept{
        entry(kindReverb, {{slot::reverbType, 9}, {slot::reverbLevel, 100}}),
        entry(kindChannel, {{slot::channel, 3}, {slot::activatable, 5}}),
        entry(kindChannel, {{slot::channel, 2}, {slot::resetControllers, 1}}),
        entry(kindChannel, {{slot::channel, 0}}),
        entry(kindChannel, {{slot::channel, 17}, {slot::coarseTune, 64}}),
        entry(kindChannel, {{slot::channel, 999}, {slot::cafTvfCutoff, 128}}),
        entry(kindChannel, {{slot::channel, 4}, {5, 64}}), // a slot the kind does not use
        entry(kindDrum, {{slot::note, 26}, {slot::drumLevel, 1}}),
        entry(kindDrum, {{slot::note, 0}, {slot::drumPan, 200}}),
        entry(kindAssign, {{0, assignWord(18, 27)}}), // one part reserved, the others not
        entry(kindTuning, {{slot::masterTune, 23}}),
        entry(kindChorus, {{slot::chorusDepth, -2}}),
    };
    const std::vector<SettingEntry> refused{
        entry(kindChannel, {{slot::coarseTune, 64}}), // no key
        entry(kindChannel, {{slot::channel, -3}, {slot::coarseTune, 64}}),
        entry(kindChannel, {{slot::channel, 1000}}),
        entry(kindDrum, {{slot::note, -5}, {slot::drumLevel, 1}}),
    };
    std::vector<SettingEntry> records = refused;
    records.insert(records.end(), kept.begin(), kept.end());

    boxes.answer(IDOK);
    ASSERT_EQ(readBytes(fileOf(static_cast<std::int16_t>(records.size()), records)), 1);
    const std::vector<const SettingEntry*> list = listed();
    ASSERT_EQ(list.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) { // newest first: the file's last record
        const SettingEntry& want = kept[kept.size() - 1 - i];
        EXPECT_EQ(list[i]->kind, want.kind) << i;
        for (int k = 0; k < slotCount; ++k)
            EXPECT_EQ(list[i]->values[k], want.values[k]) << "entry " << i << " slot " << k;
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "4 Einträge der Datei enthalten ungültige Werte und wurden nicht übernommen.");
    EXPECT_EQ(boxes.shown()[0].caption, "Datei öffnen");
    EXPECT_EQ(boxes.shown()[0].style, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(SettingsFile, asks_before_replacing_a_file_and_leaves_it_alone_when_declined) {
    insertEntry(newEntry(kindChorus, {{slot::chorusLevel, 1}}));
    writeFile(path("alt.orv"), FileBytes{'a', 'l', 't'});
    useFile("alt.orv");
    boxes.answer(IDNO);
    EXPECT_EQ(writeSettingsFile(), WriteResult::declined);
    EXPECT_EQ(readFile(path("alt.orv")), (FileBytes{'a', 'l', 't'}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Die Datei existiert !\n\n" + path("alt.orv") +
                                         "\n\nSoll sie überschrieben werden ?");
    EXPECT_EQ(boxes.shown()[0].caption, "Datei speichern");
    EXPECT_EQ(boxes.shown()[0].style, MB_YESNO | MB_ICONQUESTION);
    boxes.answer(IDYES);
    EXPECT_EQ(writeSettingsFile(), WriteResult::written);
    EXPECT_EQ(readFile(path("alt.orv")).size(), 38u);
}

TEST_F(SettingsFile, saving_through_a_link_writes_the_file_it_points_to_and_keeps_the_link) {
    insertEntry(newEntry(kindChorus, {{slot::chorusLevel, 1}}));
    writeFile(path("echt.orv"), FileBytes{'a', 'l', 't'});
    std::filesystem::create_symlink(path("echt.orv"), path("link.orv"));
    useFile("link.orv");
    boxes.answer(IDYES);
    ASSERT_EQ(writeSettingsFile(), WriteResult::written);
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.orv")));
    EXPECT_EQ(readFile(path("echt.orv")).size(), 38u);
}

TEST_F(SettingsFile, a_file_that_cannot_be_created_fails) {
    insertEntry(newEntry(kindChorus, {{slot::chorusLevel, 1}}));
    useFile("no-such-folder/lied.orv");
    EXPECT_EQ(writeSettingsFile(), WriteResult::failed);
}

// A write that fails part-way (here: the file size limit, as a full disk would) must neither be
// reported as written nor cost the file that was there.
TEST_F(SettingsFile, a_write_that_fails_part_way_keeps_the_old_file) {
    for (int note = 27; note <= 88; ++note)
        insertEntry(newEntry(kindDrum, {{slot::note, note}, {slot::drumLevel, 1}}));
    const FileBytes old{'K', 'X', 0, 0};
    writeFile(path("voll.orv"), old);
    useFile("voll.orv");
    boxes.answer(IDYES);
    const WriteResult result =
        withFileSizeLimit(1000, writeSettingsFile); // 4 + 62 * 34 bytes needed
    EXPECT_EQ(result, WriteResult::failed);
    EXPECT_EQ(readFile(path("voll.orv")), old);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"voll.orv"});
}

} // namespace
