#include "orvtool_fixture.h"

using namespace win;

namespace {

struct ExportCase {
    const char* out;
    std::vector<std::string> options;
    int selection;
};

TEST_F(Orvtool, export_writes_what_the_editor_writes_for_each_format_and_selection) {
    const std::string in = writeFixture();
    const std::vector<ExportCase> cases = {
        {"t1.mid", {}, bothMessages},
        {"t2.mid", {"--messages", "sysex"}, sysexOnly},
        {"t3.mid", {"--messages", "controllers"}, controllersOnly},
        {"t4.MID", {"--messages", "both"}, bothMessages},
        {"t5.syx", {}, sysexOnly},
        {"t6.Syx", {"--messages", "both"}, sysexOnly},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.out);
        std::string lower = c.out;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const FileBytes expected = editorExport("editor-" + lower, c.selection);
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(in);
        args.push_back(path(c.out));
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readFile(path(c.out)), expected);
        EXPECT_GT(expected.size(), 11u); // every kind contributed
    }
}

TEST_F(Orvtool, one_unset_drum_entry_exports_the_eleven_byte_sysex_file) {
    FileBytes orv{'K', 'X', 1, 0};
    appendRecord(orv, kindDrum, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 36});
    writeFile(path("drum.orv"), orv);
    const ToolRun r = run({"export", path("drum.orv"), path("drum.syx")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(path("drum.syx")),
              (FileBytes{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x01, 0x01, 0x7D, 0xF7}));
}

TEST_F(Orvtool, kinds_limit_what_is_read_for_export_and_list) {
    const std::string in = writeFixture();
    const ToolRun rows = run({"list", "--kinds", "101,104", in});
    EXPECT_EQ(rows.exitCode, 0) << rows.err;
    const std::vector<std::string> all = this->rows();
    std::vector<std::string> expectedRows;
    for (const std::string& row : all)
        if (row.starts_with("Drum") || row.starts_with("Hall")) expectedRows.push_back(row);
    ASSERT_EQ(expectedRows.size(), 2u);
    EXPECT_EQ(lines(rows.out), expectedRows);

    editor.kindFilter = (1 << (kindDrum - kindChannel)) | (1 << (kindReverb - kindChannel));
    const FileBytes expected = editorExport("editor.mid", bothMessages);
    const ToolRun r = run({"export", "--kinds", "101,104", in, path("tool.mid")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(path("tool.mid")), expected);
}

TEST_F(Orvtool, list_prints_the_rows_with_their_tabs_in_list_box_order) {
    const std::string in = writeFixture();
    const std::vector<std::string> expected = rows();
    ASSERT_EQ(expected.size(), 6u);
    const ToolRun r = run({"list", in});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lines(r.out), expected);
    EXPECT_NE(r.out.find('\t'), std::string::npos);
}

TEST_F(Orvtool, a_file_with_a_duplicate_keeps_the_first_entry_unless_asked_to_replace) {
    FileBytes orv{'K', 'X', 2, 0};
    appendRecord(orv, kindDrum, {-1, 70, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 40});
    appendRecord(orv, kindDrum, {-1, 50, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 40});
    writeFile(path("dup.orv"), orv);
    const ToolRun rows = run({"list", path("dup.orv")});
    EXPECT_EQ(rows.exitCode, 0);
    EXPECT_NE(rows.err.find("Doppelter Eintrag: Entsprechende Midi-Daten"), std::string::npos);
    EXPECT_EQ(lines(rows.out).size(), 1u);

    // The editor's list after answering No, then Yes, written by the editor's writer.
    useFile("dup.orv");
    boxes.answer(IDNO);
    ASSERT_EQ(readSettingsFile(), 1);
    const FileBytes first = editorExport("first.mid", bothMessages);
    clearEntries();
    useFile("dup.orv");
    boxes.answer(IDYES);
    ASSERT_EQ(readSettingsFile(), 1);
    const FileBytes second = editorExport("second.mid", bothMessages);
    ASSERT_NE(first, second);

    EXPECT_EQ(run({"export", path("dup.orv"), path("kept.mid")}).exitCode, 0);
    EXPECT_EQ(
        run({"export", "--replace-duplicates", path("dup.orv"), path("replaced.mid")}).exitCode, 0);
    EXPECT_EQ(readFile(path("kept.mid")), first);
    EXPECT_EQ(readFile(path("replaced.mid")), second);
}

TEST_F(Orvtool, input_errors_are_told_in_german_and_end_with_exit_code_1) {
    writeFile(path("fremd.orv"), FileBytes{'M', 'T', 'h', 'd', 0, 0});
    const ToolRun foreign = run({"export", path("fremd.orv"), path("a.mid")});
    EXPECT_EQ(foreign.exitCode, 1);
    EXPECT_NE(foreign.err.find("Dies ist keine Orvial Set-Up Datei!"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("a.mid")));

    const ToolRun missing = run({"list", path("fehlt.orv")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Beim Öffnen der Datei ist ein Fehler aufgetreten."),
              std::string::npos);
    EXPECT_EQ(missing.out, "");
}

// The editor refuses to save or send an empty list; so does the tool, also for a file whose
// entries the chosen kinds leave out only when there is nothing at all in it.
TEST_F(Orvtool, an_empty_settings_file_is_refused_like_an_empty_list) {
    writeFile(path("leer.orv"), FileBytes{'K', 'X', 0, 0});
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", path("leer.orv"), path("leer.mid")},
          std::vector<std::string>{"send", path("leer.orv")}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_NE(r.err.find("Keine Midi-Daten vorhanden!"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(path("leer.mid")));

    // Kinds that leave nothing of a list give the empty track the editor's save writes.
    FileBytes chorusOnly{'K', 'X', 1, 0};
    appendRecord(chorusOnly, kindChorus, entry(kindChorus, {{slot::chorusRate, 3}}).values);
    writeFile(path("chorus.orv"), chorusOnly);
    const ToolRun none = run({"export", "--kinds", "104", path("chorus.orv"), path("hall.mid")});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(readFile(path("hall.mid")).size(), 42u);
}

TEST_F(Orvtool, an_existing_output_is_replaced_only_with_force) {
    const std::string in = writeFixture();
    writeFile(path("alt.syx"), FileBytes{1, 2, 3});
    const ToolRun refused = run({"export", in, path("alt.syx")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Die Datei existiert !"), std::string::npos);
    EXPECT_EQ(readFile(path("alt.syx")), (FileBytes{1, 2, 3}));

    const FileBytes expected = editorExport("editor.syx", sysexOnly);
    const ToolRun forced = run({"export", "--force", in, path("alt.syx")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(readFile(path("alt.syx")), expected);
}

TEST_F(Orvtool, wrong_calls_end_with_exit_code_2_and_write_nothing) {
    const std::string in = writeFixture();
    const std::vector<std::vector<std::string>> calls = {
        {"export", "--messages", "controllers", in, path("x.syx")},
        {"export", "--kinds", "100,106", in, path("x.mid")},
        {"export", in, path("x.txt")},
        {"export", in},
        {"list", "--force", in},
        {"send", "--device", "65536", in}, // ids are 16 bits: no device, rather than device 0
        {"frobnicate"},
    };
    for (const auto& args : calls) {
        SCOPED_TRACE(args.back());
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("orvtool: "), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(path("x.syx")));
    EXPECT_FALSE(std::filesystem::exists(path("x.mid")));
    EXPECT_FALSE(std::filesystem::exists(path("x.txt")));
}

TEST_F(Orvtool, help_is_german_for_the_tool_and_each_command) {
    for (const char* command : {"export", "list", "ports", "send"}) {
        const ToolRun r = run({command, "--help"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.starts_with(std::string("Aufruf: orvtool ") + command)) << r.out;
    }
    const ToolRun r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Befehle:"), std::string::npos);
}

TEST_F(Orvtool, ports_lists_ids_and_names_and_succeeds_without_devices) {
    const ToolRun r = run({"ports"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& line : lines(r.out)) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_GT(tab, 0u);
        EXPECT_LT(tab + 1, line.size()) << line; // a name or the broken driver text
    }
}

} // namespace
