#include "messages.h"
#include "orvtool_fixture.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace orvgs;
using namespace orvialst;

using namespace win;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool underAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool underAddressSanitizer = false;
#endif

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

// The tool needs no toolkit: it is linked against none, and none is loaded while it reads and
// lists a file (the loader's own trace names every library it loads, dlopen included).
TEST_F(Orvtool, links_and_loads_no_toolkit_library) {
    const std::string ldd = path("ldd.txt");
    ASSERT_EQ(std::system(("ldd " + quoted(ORVTOOL_PATH) + " >" + quoted(ldd)).c_str()), 0);
    const std::string linked = fileText(ldd);
    EXPECT_NE(linked.find("liborvialplatform.so"), std::string::npos) << linked;
    EXPECT_EQ(linked.find("libQt"), std::string::npos) << linked;

    const std::string in = writeFixture();
    const std::string trace = path("trace.txt");
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_DEBUG=files " +
                            quoted(ORVTOOL_PATH) + " list " + quoted(in) + " >/dev/null 2>" +
                            quoted(trace);
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string loaded = fileText(trace);
    EXPECT_NE(loaded.find("liborvialplatform.so"), std::string::npos);
    EXPECT_EQ(loaded.find("libQt"), std::string::npos);
    EXPECT_EQ(loaded.find("libX11"), std::string::npos);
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
    const ToolRun replaced =
        run({"export", "--replace-duplicates", path("dup.orv"), path("replaced.mid")});
    EXPECT_EQ(replaced.exitCode, 0);
    // The option has answered the question: what was done is said instead.
    EXPECT_EQ(replaced.err, "orvtool: " + path("dup.orv") +
                                " enthält doppelte Einträge; die späteren ersetzen die früheren "
                                "(--replace-duplicates).\n");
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

// Each failure says which file and why, beside the editor's own text where it has one.
TEST_F(Orvtool, errors_name_the_file_and_the_reason) {
    writeFile(path("lied.mid"), FileBytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
    writeFile(path("notiz.txt"), FileBytes{'h', 'a', 'l', 'l', 'o'});
    std::filesystem::create_directories(path("ordner"));
    const std::string missing = std::strerror(ENOENT);
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> told; // each on a line of its own
    };
    const Case cases[] = {
        {{"list", path("fehlt.orv")},
         {"Fehler: Beim Öffnen der Datei ist ein Fehler aufgetreten.",
          "orvtool: " + path("fehlt.orv") + ": " + missing}},
        {{"export", path("fehlt.orv"), path("x.mid")}, {"orvtool: " + path("fehlt.orv") + ": "}},
        {{"decode", path("fehlt.syx")},
         {"orvtool: Die Datei kann nicht geöffnet werden: " + path("fehlt.syx") + ": " + missing}},
        {{"import", path("ordner"), path("x.orv")},
         {"orvtool: " + path("ordner") + ": " + std::strerror(EISDIR)}},
        {{"list", path("lied.mid")},
         {"Fehler: Dies ist keine Orvial Set-Up Datei!",
          "orvtool: " + path("lied.mid") + ": keine Set-Up Datei (sie beginnt nicht mit \"KX\")"}},
        {{"send", path("lied.mid")},
         {"Fehler: Dies ist keine Orvial Set-Up Datei!",
          "orvtool: " + path("lied.mid") +
              ": eine MIDI-Datei (.mid); send nimmt eine Set-Up Datei (.orv) oder eine "
              "SysEx-Datei (.syx). orvtool decode zeigt, was sie enthält, orvtool import macht "
              "eine Set-Up Datei daraus."}},
        {{"send", path("notiz.txt")},
         {"orvtool: " + path("notiz.txt") +
          ": send nimmt eine Set-Up Datei (.orv) oder eine SysEx-Datei (.syx); dies ist keine "
          "davon."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ToolRun r = run(c.args, {"LC_ALL=C"});
        EXPECT_EQ(r.exitCode, 1);
        for (const std::string& line : c.told)
            EXPECT_NE(("\n" + r.err).find("\n" + line), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(path("x.mid")));
    EXPECT_FALSE(std::filesystem::exists(path("x.orv")));

    // Standard input is named as such.
    const ToolRun piped = run({"send", "-"}, {}, "", false, "cat " + quoted(path("lied.mid")));
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_NE(piped.err.find("orvtool: Standardeingabe (-): eine MIDI-Datei (.mid); send nimmt"),
              std::string::npos)
        << piped.err;
}

// An input without an end (a device, a pipe) is read only up to the limit, then refused as a
// whole: nothing is decoded, imported or sent, and the tool ends with 1 instead of running out of
// memory.
TEST_F(Orvtool, an_input_past_the_limit_is_refused_naming_the_limit) {
    const std::string limitText = "Die Eingabe ist länger als 64 MiB (67108864 Bytes); mehr liest "
                                  "orvtool nicht, es wurde nichts verarbeitet.";
    // Files without blocks on the disk, one exactly at the limit and one a byte past it.
    constexpr std::uintmax_t limit = std::uintmax_t(64) << 20;
    for (const char* name : {"genau.syx", "darueber.syx"}) {
        std::ofstream(path(name)) << "";
        std::filesystem::resize_file(path(name), limit + (name[0] == 'd' ? 1 : 0));
    }
    struct Case {
        std::vector<std::string> args;
        const char* input; // a command feeding standard input
        bool refused;
    };
    const Case cases[] = {
        {{"decode", "/dev/zero"}, "", true},
        {{"import", "/dev/zero", path("x.orv")}, "", true},
        {{"send", "/dev/zero"}, "", true},
        {{"decode", "/dev/stdin"}, "yes 'F0 41'", true},
        {{"decode", "-"}, "yes 'F0 41'", true},
        {{"list", "-"}, "cat /dev/zero", true},
        {{"import", path("darueber.syx"), path("x.orv")}, "", true},
        {{"import", path("genau.syx"), path("x.orv")}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.input);
        const ToolRun r = run(c.args, noMidiSystem(), "", false, c.input);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.find(limitText) != std::string::npos, c.refused) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(path("x.orv")));
}

// "-" is standard input for every input and standard output for every output: the same bytes and
// lines as the files give, also into a file the shell has opened (no question about it).
TEST_F(Orvtool, a_dash_reads_standard_input_and_writes_standard_output) {
    const std::string in = writeFixture();
    const FileBytes sysex = editorExport("editor.syx", sysexOnly);
    const FileBytes midi = editorExport("editor.mid", bothMessages);
    ASSERT_EQ(run({"import", path("editor.syx"), path("imported.orv")}).exitCode, 0);
    const FileBytes imported = readFile(path("imported.orv"));
    const std::string listed = run({"list", in}).out;
    const std::string decoded = run({"decode", path("editor.mid")}).out;
    ASSERT_FALSE(listed.empty());
    ASSERT_FALSE(decoded.empty());
    auto bytesOf = [](const std::string& s) { return FileBytes(s.begin(), s.end()); };

    const std::string feedOrv = "cat " + quoted(in);
    const std::string feedSyx = "cat " + quoted(path("editor.syx"));
    EXPECT_EQ(run({"list", "-"}, {}, "", false, feedOrv).out, listed);
    EXPECT_EQ(run({"decode", "-"}, {}, "", false, "cat " + quoted(path("editor.mid"))).out,
              decoded);
    EXPECT_EQ(bytesOf(run({"export", "--format", "syx", "-", "-"}, {}, "", true, feedOrv).out),
              sysex);
    EXPECT_EQ(bytesOf(run({"import", "-", "-"}, {}, "", false, feedSyx).out), imported);
    ASSERT_EQ(run({"import", "-", path("von-stdin.orv")}, {}, "", false, feedSyx).exitCode, 0);
    EXPECT_EQ(readFile(path("von-stdin.orv")), imported);

    // Into a file the shell opened and emptied: written without --force and without a question.
    writeFile(path("umgeleitet.mid"), FileBytes{1, 2, 3});
    const ToolRun redirected =
        run({"export", "--format", "mid", in, "-"}, {}, path("umgeleitet.mid"));
    EXPECT_EQ(redirected.exitCode, 0) << redirected.err;
    EXPECT_EQ(redirected.err, "");
    EXPECT_EQ(readFile(path("umgeleitet.mid")), midi);
    EXPECT_FALSE(std::filesystem::exists(path("-")));

    const ToolRun unnamed = run({"export", in, "-"});
    EXPECT_EQ(unnamed.exitCode, 2);
    EXPECT_NE(unnamed.err.find("Für die Standardausgabe (-) nennt --format das Format"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("-")));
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
    // No question that nobody answers, but what was done.
    EXPECT_EQ(forced.err, "orvtool: " + path("alt.syx") +
                              " bestand schon und wurde überschrieben (--force).\n");
    const ToolRun fresh = run({"export", "--force", in, path("neu.syx")});
    EXPECT_EQ(fresh.exitCode, 0);
    EXPECT_EQ(fresh.err, "") << "nothing was replaced";
}

// receive judges its output as export does, before any device is looked for: a link another user
// planted in a shared sticky folder is not written through, and a link to nowhere is a file
// that exists (writing would create its target) and wants --force.
TEST_F(Orvtool, receive_keeps_the_link_rule_and_a_dangling_link_wants_force) {
    const std::vector<std::string> none = noMidiSystem();
    writeFile(path("opfer.syx"), FileBytes{1, 2, 3});
    std::filesystem::create_symlink(path("nirgends.syx"), path("haengt.syx"));
    const ToolRun dangling = run({"receive", "--timeout", "1", path("haengt.syx")}, none);
    EXPECT_EQ(dangling.exitCode, 1);
    EXPECT_NE(dangling.err.find("existiert bereits"), std::string::npos) << dangling.err;
    EXPECT_FALSE(std::filesystem::exists(path("nirgends.syx"))) << "the target was created";

    if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
    const std::string shared = path("geteilt");
    std::filesystem::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    std::filesystem::create_symlink(path("opfer.syx"), shared + "/out.syx");
    ASSERT_EQ(::lchown((shared + "/out.syx").c_str(), 65534, 65534), 0);
    const ToolRun planted =
        run({"receive", "--force", "--timeout", "1", shared + "/out.syx"}, none);
    EXPECT_EQ(planted.exitCode, 1);
    EXPECT_NE(planted.err.find(textUnsafeLink), std::string::npos) << planted.err;
    EXPECT_EQ(planted.err.find("Es gibt kein MIDI-Eingabegerät"), std::string::npos)
        << "refused before any device is looked for";
    EXPECT_EQ(readFile(path("opfer.syx")), (FileBytes{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::is_symlink(shared + "/out.syx"));
}

// A pipe or a device is written into as cp would; nothing that is not a regular file is ever
// replaced by one.
TEST_F(Orvtool, export_writes_into_standard_output_and_refuses_a_directory) {
    const std::string in = writeFixture();
    const FileBytes sysex = editorExport("editor.syx", sysexOnly);
    const FileBytes midi = editorExport("editor.mid", bothMessages);

    const ToolRun piped = run({"export", "--format", "syx", in, "/dev/stdout"}, {}, "", true);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(FileBytes(piped.out.begin(), piped.out.end()), sysex);
    EXPECT_EQ(piped.err, "") << "a pipe is not asked about";

    const ToolRun named = run({"export", "--format", "mid", in, path("ohne-endung")});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(readFile(path("ohne-endung")), midi);

    std::filesystem::create_directories(path("ordner.mid"));
    const ToolRun folder = run({"export", "--force", in, path("ordner.mid")});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find("Dies ist ein Verzeichnis und keine Datei!"), std::string::npos)
        << folder.err;
    EXPECT_TRUE(std::filesystem::is_directory(path("ordner.mid")));

    const ToolRun input = run({"list", path("ordner.mid")});
    EXPECT_EQ(input.exitCode, 1);
    EXPECT_NE(input.err.find("Datei öffnen: Dies ist ein Verzeichnis und keine Datei!"),
              std::string::npos)
        << input.err;
}

TEST_F(Orvtool, output_that_cannot_be_written_fails_the_run) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const std::string in = writeFixture();
    const std::vector<std::vector<std::string>> calls = {
        {"list", in}, {"--help"}, {"export", "--help"}};
    for (const auto& args : calls) {
        SCOPED_TRACE(args.front() + " " + args.back());
        const ToolRun r = run(args, {}, "/dev/full");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("orvtool: Die Standardausgabe konnte nicht geschrieben werden"),
                  std::string::npos)
            << r.err;
    }
    // A device of the same kind in the test's folder, where root could make one: should the
    // device ever be replaced, it is not the system's.
    const std::string full = ::mknod(path("voll").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0
                                 ? path("voll")
                             : ::geteuid() != 0 ? "/dev/full"
                                                : "";
    if (full.empty()) GTEST_SKIP() << "root without the right to make a device node";
    const ToolRun device = run({"export", "--force", "--format", "syx", in, full});
    EXPECT_EQ(device.exitCode, 1);
    EXPECT_NE(device.err.find("Beim Speichern der Midi-Daten ist ein Fehler aufgetreten."),
              std::string::npos)
        << device.err;
    EXPECT_TRUE(std::filesystem::is_character_file(full));
}

// Replacing duplicates keeps the list at 78 entries however many records a file has, and the
// memory with it: the peak for 32 767 records stays near the peak for one (it grew by about
// 0.43 KiB per record while every change queued work for an event loop the tool never runs).
TEST_F(Orvtool, replacing_duplicates_keeps_the_peak_memory_of_a_short_file) {
    if (underAddressSanitizer)
        GTEST_SKIP() << "under AddressSanitizer the peak measures its quarantine of freed memory";
    if (!std::filesystem::exists("/usr/bin/time")) GTEST_SKIP() << "/usr/bin/time is missing";
    auto fileOf = [this](int records) {
        FileBytes bytes{'K', 'X', static_cast<std::uint8_t>(records & 0xFF),
                        static_cast<std::uint8_t>(records >> 8)};
        for (int i = 0; i < records; ++i) {
            const int key = i % 78, round = i / 78;
            const SettingEntry e =
                key < 62 ? entry(kindDrum, {{slot::note, 27 + key}, {slot::drumLevel, round % 128}})
                         : entry(kindChannel,
                                 {{slot::channel, key - 61}, {slot::coarseTune, 40 + round % 48}});
            appendRecord(bytes, e.kind, e.values);
        }
        const std::string name = path(std::to_string(records) + ".orv");
        writeFile(name, bytes);
        return name;
    };
    auto peakKiB = [this](const std::string& file) {
        const std::string cmd = "/usr/bin/time -f %M -o " + quoted(path("peak")) + " " +
                                quoted(ORVTOOL_PATH) + " list --replace-duplicates " +
                                quoted(file) + " >" + quoted(path("rows")) + " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        EXPECT_EQ(lines(fileText(path("rows"))).size(), file.ends_with("/1.orv") ? 1u : 78u);
        return std::atol(fileText(path("peak")).c_str());
    };
    const long one = peakKiB(fileOf(1));
    const long many = peakKiB(fileOf(32767));
    std::printf("peak memory, orvtool list --replace-duplicates: 1 record %ld KiB, "
                "32 767 records %ld KiB\n",
                one, many);
    RecordProperty("peak_kib_1", std::to_string(one));
    RecordProperty("peak_kib_32767", std::to_string(many));
    ASSERT_GT(one, 0);
    EXPECT_LT(many - one, 4096) << "before the fix the difference was about 14 000 KiB";
}

TEST_F(Orvtool, wrong_calls_end_with_exit_code_2_and_write_nothing) {
    const std::string in = writeFixture();
    const std::vector<std::vector<std::string>> calls = {
        {"export", "--messages", "controllers", in, path("x.syx")},
        {"export", "--kinds", "100,106", in, path("x.mid")},
        {"export", in, path("x.txt")},
        {"export", in},
        {"list", "--force", in},
        {"list", "--replace-duplicates=ja", in},
        {"send", "--timeout", "3", in},
        {"send", "--hex", "F0 4G F7"},
        {"send", "--hex", "F7", in},
        {"receive", "--timeout", "-1", path("x.syx")},
        {"receive"},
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
    for (const char* command : {"export", "list", "ports", "send", "receive"}) {
        const ToolRun r = run({command, "--help"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.starts_with(std::string("Aufruf: orvtool ") + command)) << r.out;
    }
    const ToolRun r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Befehle:"), std::string::npos);
    EXPECT_NE(r.out.find("Rückgabewert: 0 erledigt, 1 fehlgeschlagen"), std::string::npos);

    const ToolRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "orvtool (Orvial) " ORVIAL_VERSION "\n");
}

TEST_F(Orvtool, option_values_may_follow_an_equals_sign_and_double_dash_ends_the_options) {
    const std::string in = writeFixture();
    const FileBytes expected = editorExport("editor.mid", sysexOnly);
    const ToolRun joined = run({"export", "--messages=sysex", in, path("joined.mid")});
    EXPECT_EQ(joined.exitCode, 0) << joined.err;
    EXPECT_EQ(readFile(path("joined.mid")), expected);

    const std::string gsReset = "F0 41 10 42 12 40 00 7F 00 41 F7";
    const ToolRun spaced = run({"decode", "--hex", gsReset});
    const ToolRun equals = run({"decode", "--json", "--hex=" + gsReset});
    EXPECT_EQ(spaced.exitCode, 0) << spaced.err;
    EXPECT_EQ(equals.exitCode, 0) << equals.err;
    EXPECT_EQ(equals.out, run({"decode", "--json", "--hex", gsReset}).out);
    EXPECT_NE(equals.out, spaced.out) << "--json went unnoticed";

    // A file whose name looks like an option.
    std::filesystem::copy_file(in, path("--force"));
    const ToolRun plain = run({"list", in});
    const ToolRun dashed = run({"list", "--kinds=100,101,102,103,104,105", "--", path("--force")});
    EXPECT_EQ(dashed.exitCode, 0) << dashed.err;
    EXPECT_EQ(dashed.out, plain.out);
    EXPECT_EQ(lines(dashed.out).size(), 6u);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(path(""));
    const ToolRun relative = run({"list", "--", "--force"});
    std::filesystem::current_path(before);
    EXPECT_EQ(relative.exitCode, 0) << relative.err;
    EXPECT_EQ(relative.out, plain.out);
}

TEST_F(Orvtool, without_a_midi_system_ports_says_so_and_a_chosen_device_fails_alike) {
    const std::vector<std::string> none = noMidiSystem();
    // The software sound module is there all the same, each way, and nothing else.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ports"}, std::vector<std::string>{"ports", "--inputs"}}) {
        const ToolRun r = run(args, none);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "0\tOrvial GS-Synthesizer\n");
    }
    // An unknown number and an unknown name are the same kind of failure; ids are 16 bits, so
    // 65536 is no device rather than device 0.
    const std::string hex = "F0 41 10 42 12 40 00 7F 00 41 F7";
    for (const char* device : {"3", "65536", "65535", "gibt-es-nicht"}) {
        SCOPED_TRACE(device);
        const ToolRun r = run({"send", "--device", device, "--hex", hex}, none);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("Kein MIDI-Ausgabegerät"), std::string::npos) << r.err;
    }
    const ToolRun r = run({"receive", "--device", "1", "--timeout", "1", path("r.syx")}, none);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Kein MIDI-Eingabegerät"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("r.syx")));
}

TEST_F(Orvtool, malformed_bytes_are_refused_naming_the_byte_before_any_device_is_opened) {
    writeFile(path("kurz.syx"), FileBytes{0xF0, 0x41, 0x10, 0x42, 0x12});
    const struct {
        std::vector<std::string> args;
        const char* told;
    } cases[] = {
        {{"send", "--hex", "F0 41 10 42 12 40 00 90 00 41 F7"}, "Byte 8 (90H)"},
        {{"send", "--hex", "90 3C"}, "Byte 1 (90H): der Meldung fehlen Datenbytes"},
        {{"send", "--hex", "3C 40"}, "Byte 1 (3CH): ein Datenbyte ohne Statusbyte"},
        {{"send", path("kurz.syx")}, "Byte 1 (F0H): die System-Exclusive-Meldung endet nicht"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        const ToolRun r = run(c.args, noMidiSystem());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Es wurde nichts gesendet."), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Kein MIDI-Ausgabegerät"), std::string::npos) << "checked too late";
    }
}

} // namespace

// fetch takes the module's options as send does; what libjack would say in English is not said.
TEST_F(Orvtool, send_or_fetch_with_the_sound_module_that_cannot_play_tells_why_only_in_german) {
    const struct {
        std::vector<std::string> options;
        int exitCode;
        const char* told;
    } cases[] = {
        {{"--audio", "jack"}, 1, "Es läuft kein JACK-Server"},
        {{"--soundfont", path("fehlt.sf2")},
         1,
         "fehlt.sf2\" kann nicht gelesen werden: die Datei fehlt"},
        {{"--audio", "oss"}, 2, "--audio erwartet auto, jack, pulseaudio oder alsa."},
    };
    const std::vector<std::string> commands[] = {{"send", "--hex", "90 45 64"},
                                                 {"fetch", path("geholt.orv")}};
    for (const std::vector<std::string>& command : commands)
        for (const auto& c : cases) {
            SCOPED_TRACE(command[0] + ": " + c.told);
            std::vector<std::string> args = {command[0], "--device", "Orvial GS-Synthesizer"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            args.insert(args.end(), command.begin() + 1, command.end());
            const ToolRun r = run(args, noMidiSystem());
            EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
            EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
            for (const char* english : {"Cannot connect", "jack server", "JackShm"})
                EXPECT_EQ(r.err.find(english), std::string::npos) << r.err;
        }
}

TEST_F(Orvtool, without_libfluidsynth_the_sound_module_is_listed_and_a_send_names_the_package) {
    // A file of that name that is no library, first on the search path: to the loader the
    // library is missing, whatever the system holds.
    std::filesystem::create_directories(path("lib"));
    writeFile(path("lib/libfluidsynth.so.3"), FileBytes{'k', 'e', 'i', 'n'});
    std::vector<std::string> env = noMidiSystem();
    env.push_back("LD_LIBRARY_PATH=" + path("lib"));
    const ToolRun ports = run({"ports"}, env);
    EXPECT_EQ(ports.exitCode, 0) << ports.err;
    EXPECT_EQ(ports.out, "0\tOrvial GS-Synthesizer\n");
    const ToolRun r = run({"send", "--device", "Orvial GS-Synthesizer", "--hex", "90 45 64"}, env);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("Die Bibliothek libfluidsynth.so.3 fehlt oder ist zu alt. Bitte das "
                         "Paket libfluidsynth3 installieren."),
              std::string::npos)
        << r.err;
}

// A settings file whose records end before its count, or that holds a record of no kind, is told
// with how much of it could be read and fails the run, so no script takes half a file for the
// whole; --partial takes what can be read.
TEST_F(Orvtool, a_cut_or_damaged_settings_file_fails_unless_partial_takes_what_can_be_read) {
    const FileBytes whole = readFile(writeFixture());
    ASSERT_EQ(whole.size(), 4u + 6u * 34u);
    writeFile(path("halb.orv"), FileBytes(whole.begin(), whole.begin() + 100));
    writeFile(path("kaputt.orv"), FileBytes{'K', 'X', 6, 0, 'g', 'a', 'r', 'b', 'a', 'g', 'e'});
    FileBytes foreign{'K', 'X', 2, 0};
    appendRecord(foreign, 99, entry(kindChorus, {{slot::chorusRate, 3}}).values);
    appendRecord(foreign, kindChorus, entry(kindChorus, {{slot::chorusRate, 3}}).values);
    writeFile(path("fremd.orv"), foreign);
    struct Case {
        const char* file;
        std::string told;
        std::size_t rows; // with --partial
    } const cases[] = {
        {"halb.orv",
         "Datei öffnen: Die Datei ist unvollständig: Von ihren 6 Einträgen konnten nur 2 gelesen "
         "werden.\n",
         2},
        {"kaputt.orv",
         "Datei öffnen: Die Datei ist unvollständig: Von ihren 6 Einträgen konnte keiner gelesen "
         "werden.\n",
         0},
        {"fremd.orv",
         "Datei öffnen: Ein Eintrag der Datei enthält ungültige Werte und wurde nicht "
         "übernommen.\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun refused = run({"list", path(c.file)});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.told + "orvtool: " + path(c.file) +
                                   ": Die Datei wurde nicht übernommen; --partial übernimmt die "
                                   "Einträge, die sich lesen lassen.\n");
        const ToolRun exported = run({"export", path(c.file), path("aus.mid")});
        EXPECT_EQ(exported.exitCode, 1);
        EXPECT_FALSE(std::filesystem::exists(path("aus.mid")));

        const ToolRun taken = run({"list", "--partial", path(c.file)});
        EXPECT_EQ(taken.exitCode, 0) << taken.err;
        EXPECT_EQ(lines(taken.out).size(), c.rows);
        EXPECT_EQ(taken.err, c.told);
    }
}

// A file manager hands over whole paths, however deep: the host's limit counts, not the DOS one.
TEST_F(Orvtool, absolute_paths_as_long_as_the_host_allows_are_taken) {
    std::string deep = folder.string();
    while (deep.size() < 300)
        deep += "/ein-recht-tief-verschachtelter-ordner";
    std::filesystem::create_directories(deep);
    std::filesystem::copy_file(writeFixture(), deep + "/lied.orv");
    const ToolRun listed = run({"list", deep + "/lied.orv"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(lines(listed.out).size(), 6u);
    const ToolRun exported = run({"export", deep + "/lied.orv", deep + "/lied.mid"});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_TRUE(std::filesystem::exists(deep + "/lied.mid"));

    const ToolRun tooLong = run({"list", "/" + std::string(PATH_MAX, 'a')});
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_NE(tooLong.err.find("Der Dateiname ist länger, als das System Namen erlaubt"),
              std::string::npos)
        << tooLong.err;
}

// Under a German locale the system's reasons come in German and with their umlauts.
TEST_F(Orvtool, the_systems_reasons_keep_their_umlauts_under_a_german_locale) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const std::string locales = path("locale");
    std::filesystem::create_directories(locales);
    const std::string make =
        "localedef -i de_DE -f UTF-8 " + quoted(locales + "/de_DE.UTF-8") + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no German locale can be made here";
    const std::vector<std::string> german = {"LOCPATH=" + locales, "LC_ALL=de_DE.UTF-8",
                                             "LANGUAGE=de"};
    const ToolRun r = run({"list", writeFixture()}, german, "/dev/full");
    EXPECT_EQ(r.exitCode, 1);
    if (r.err.find("Speicherplatz") == std::string::npos)
        GTEST_SKIP() << "the system has no German texts: " << r.err;
    EXPECT_NE(r.err.find("Auf dem Gerät ist kein Speicherplatz mehr verfügbar"), std::string::npos)
        << r.err;
}
