// orvtool decode and import run as a user runs them: messages from elsewhere shown line by line
// in the entries' terms and turned into a settings file; what maps to nothing told once per
// kind; a file written by Python's mido read back.
#include "orvtool_fixture.h"

#include <algorithm>
#include <tuple>

using namespace orvgs;
using namespace orvialst;

namespace {

using B = std::vector<std::uint8_t>;

std::string hexText(const B& bytes) {
    std::string out;
    char t[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(t, sizeof t, "%02X ", b);
        out += t;
    }
    return out;
}

// A format-0 MIDI file around one track body.
B midiFileOf(const B& body) {
    B f = {'M', 'T', 'h',  'd', 0,   0,   0,   6, 0, 0, 0,
           1,   0,   0xC0, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(body.size() + 4)};
    f.insert(f.end(), body.begin(), body.end());
    f.insert(f.end(), {0x00, 0xFF, 0x2F, 0x00});
    return f;
}

using Values = std::tuple<int, std::vector<int>>;

Values values(const SettingEntry& e) {
    return {e.kind, std::vector<int>(std::begin(e.values), std::end(e.values))};
}

class OrvtoolDecode : public Orvtool {
  protected:
    // The entries of a settings file as the editor reads it, kind and key in order.
    std::vector<Values> entriesOf(const std::string& orv) {
        clearEntries();
        useFile(orv);
        EXPECT_EQ(readSettingsFile(), 1);
        std::vector<Values> out;
        for (const SettingEntry* e : listed())
            out.push_back(values(*e));
        std::sort(out.begin(), out.end());
        clearEntries();
        return out;
    }
    std::string input(const std::string& name, const B& bytes) {
        writeFile(path(name), bytes);
        return path(name);
    }
};

SettingEntry made(int kind, Slots slots) {
    return entry(kind, slots);
}

struct Foreign {
    const char* what;
    B bytes;
    bool midiFile;
    std::vector<std::string> lines;
    std::vector<SettingEntry> entries; // none: import refuses the file
};

TEST_F(OrvtoolDecode, foreign_messages_decode_to_these_lines_and_import_to_these_entries) {
    using namespace slot;
    const std::vector<Foreign> table = {
        {"another device id",
         {0xF0, 0x41, 0x11, 0x42, 0x12, 0x40, 0x00, 0x05, 0x3D, 0x7E, 0xF7},
         false,
         {"Byte 0: Stimmen: chromatisch -3  [F0 41 11 42 12 40 00 05 3D 7E F7]"},
         {made(kindTuning, {{keyShift, 61}})}},
        {"running status",
         {0xB2, 0x65, 0x00, 0x64, 0x00, 0x06, 0x0C},
         false,
         {"Byte 0: Kanal 3: RPN MSB 0  [B2 65 00]",
          "Byte 3: Kanal 3: RPN LSB 0: RPN 0/0 gewählt  [(B2) 64 00]",
          "Byte 5: Kanal 3: Pitch 12 Halbtöne  [(B2) 06 0C]"},
         {made(kindChannel, {{channel, 3}, {pitchBendRange, 12}})}},
        {"drum NRPN with running status",
         {0xB9, 0x63, 0x1A, 0x62, 0x24, 0x06, 0x64},
         false,
         {"Byte 0: Kanal 10: NRPN MSB 26  [B9 63 1A]",
          "Byte 3: Kanal 10: NRPN LSB 36: NRPN 26/36 gewählt  [(B9) 62 24]",
          "Byte 5: Drum 36 Bass-Drum: TVA 100  [(B9) 06 64]"},
         {made(kindDrum, {{note, 36}, {drumLevel, 100}})}},
        {"F7 continuation in a MIDI file",
         midiFileOf({0x00, 0xF0, 0x05, 0x41, 0x10, 0x56, 0x12, 0x00, 0x60, 0xF7, 0x05, 0x00, 0x08,
                     0x03, 0x75, 0xF7}),
         true,
         {"Spur 1, Tick 96: Chorus: Rate 3  [F0 41 10 56 12 00 00 08 03 75 F7]"},
         {made(kindChorus, {{chorusRate, 3}})}},
        {"wrong checksum",
         {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x08, 0x03, 0x74, 0xF7,
          0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x00, 0x04, 0x7C, 0xF7},
         false,
         {"Byte 0: Prüfsumme 74H an Position 9 ist falsch (richtig wäre 75H), nicht übernommen  "
          "[F0 41 10 56 12 00 00 08 03 74 F7]",
          "Byte 11: Hall: Halle 2  [F0 41 10 56 12 00 00 00 04 7C F7]"},
         {made(kindReverb, {{reverbType, 4}})}},
        {"unknown and named addresses",
         {0xF0, 0x41, 0x10, 0x56, 0x12, 0x02, 0x00, 0x00, 0x05, 0x79, 0xF7,
          0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
         false,
         {"Byte 0: Karte, unbekannte Adresse 02 00 00, Daten 05 (ohne Eintrag)  "
          "[F0 41 10 56 12 02 00 00 05 79 F7]",
          "Byte 11: GS-Reset, Adresse 40 00 7F, Daten 00 (ohne Eintrag)  "
          "[F0 41 10 42 12 40 00 7F 00 41 F7]"},
         {}},
        {"missing F7",
         {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x05, 0xBA, 0x79, 0x00},
         false,
         {"Byte 0: System Exclusive ohne F7 (abgebrochen an Position 8), nicht übernommen  "
          "[F0 41 10 42 12 40 00 05]",
          "Byte 8: Kanal 11: Controller zurücksetzen  [BA 79 00]"},
         {made(kindChannel, {{channel, 11}, {resetControllers, 0}})}},
    };
    for (const Foreign& row : table) {
        SCOPED_TRACE(row.what);
        const std::string in = input(row.midiFile ? "in.mid" : "in.syx", row.bytes);
        const ToolRun decoded =
            row.midiFile ? run({"decode", in}) : run({"decode", "--hex", hexText(row.bytes)});
        EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
        EXPECT_EQ(lines(decoded.out), row.lines);

        std::filesystem::remove(path("out.orv"));
        const ToolRun imported = run({"import", in, path("out.orv")});
        if (row.entries.empty()) {
            EXPECT_EQ(imported.exitCode, 1);
            EXPECT_NE(imported.err.find("keine Meldung, die sich in Midi-Daten übernehmen lässt"),
                      std::string::npos)
                << imported.err;
            EXPECT_FALSE(std::filesystem::exists(path("out.orv")));
            continue;
        }
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        std::vector<Values> expected;
        for (const SettingEntry& e : row.entries)
            expected.push_back(values(e));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entriesOf("out.orv"), expected);
    }
}

TEST_F(OrvtoolDecode, import_names_each_kind_of_message_it_leaves_out_once_with_its_count) {
    const B bytes = {0x90, 60,   100,  62,   100,  64,   100,  0xB0, 0x07, 0x64, 0xB0, 0x79,
                     0x00, 0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x00, 0x09, 0x77, 0xF7};
    const ToolRun r = run({"import", input("in.syx", bytes), path("out.orv")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lines(r.err),
              (std::vector<std::string>{
                  "orvtool: Position 13: Hall: Typ 9; außerhalb des Wertebereichs, nicht "
                  "übernommen",
                  "Datei öffnen: Eine Meldung der Datei enthält ungültige Werte und wurde nicht "
                  "übernommen.",
                  "orvtool: 3 × Note an: ohne Entsprechung in den Midi-Daten, nicht übernommen",
                  "orvtool: 1 × Controller 7 (Lautstärke): ohne Entsprechung in den Midi-Daten, "
                  "nicht übernommen"}));
    EXPECT_EQ(entriesOf("out.orv"),
              (std::vector<Values>{
                  values(made(kindChannel, {{slot::channel, 1}, {slot::resetControllers, 0}}))}));
}

TEST_F(OrvtoolDecode, several_exports_in_one_file_merge_with_the_later_values_winning) {
    insertEntry(newEntry(kindChannel,
                         {{slot::channel, 5}, {slot::modLfoRate, 10}, {slot::cafLfoRate, 20}}));
    insertEntry(newEntry(kindReverb, {{slot::reverbType, 1}, {slot::reverbTime, 30}}));
    B both = editorExport("first.syx", sysexOnly);
    clearEntries();
    insertEntry(newEntry(kindChannel, {{slot::channel, 5}, {slot::modLfoRate, 99}}));
    insertEntry(newEntry(kindChorus, {{slot::chorusDepth, 7}}));
    const B second = editorExport("second.syx", sysexOnly);
    clearEntries();
    both.insert(both.end(), second.begin(), second.end());
    const ToolRun r = run({"import", input("both.syx", both), path("out.orv")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<Values> expected = {
        values(made(kindChannel,
                    {{slot::channel, 5}, {slot::modLfoRate, 99}, {slot::cafLfoRate, 20}})),
        values(made(kindReverb, {{slot::reverbType, 1}, {slot::reverbTime, 30}})),
        values(made(kindChorus, {{slot::chorusDepth, 7}}))};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf("out.orv"), expected);
}

TEST_F(OrvtoolDecode, import_keeps_an_existing_file_unless_forced_and_wrong_calls_fail) {
    const std::string in =
        input("in.syx", {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x00, 0x04, 0x7C, 0xF7});
    writeFile(path("out.orv"), {'K', 'X', 0, 0});
    const ToolRun kept = run({"import", in, path("out.orv")});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_NE(kept.err.find("--force"), std::string::npos) << kept.err;
    EXPECT_EQ(readFile(path("out.orv")), (FileBytes{'K', 'X', 0, 0}));

    const ToolRun forced = run({"import", "--force", in, path("out.orv")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(readFile(path("out.orv")).size(), 4u + 34u);

    EXPECT_EQ(run({"import", in, path("out.mid")}).exitCode, 2);
    EXPECT_EQ(run({"import", path("missing.syx"), path("x.orv")}).exitCode, 1);
    EXPECT_EQ(run({"decode", "--hex", "F0 4"}).exitCode, 2);
    const ToolRun header = run({"decode", input("cut.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6})});
    EXPECT_EQ(header.exitCode, 1);
    EXPECT_NE(header.err.find("Kopf der MIDI-Datei"), std::string::npos) << header.err;
}

// The shell hands orvtool exact names: LIED.orv beside lied.orv is a file of its own, never the
// other one, whatever --force allows.
TEST_F(OrvtoolDecode, an_output_named_in_another_case_leaves_the_file_beside_it_alone) {
    const B drum = {0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x00, 0x04, 0x7C, 0xF7};
    B body = {0x00, 0xF0, static_cast<std::uint8_t>(drum.size() - 1)};
    body.insert(body.end(), drum.begin() + 1, drum.end());
    const std::string good = input("good.mid", midiFileOf(body));
    const FileBytes old{'K', 'X', 0, 0};
    writeFile(path("lied.orv"), old);
    const ToolRun imported = run({"import", "--force", good, path("LIED.orv")});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(readFile(path("lied.orv")), old);
    EXPECT_EQ(readFile(path("LIED.orv")).size(), 4u + 34u);

    writeFile(path("lied.mid"), old);
    const ToolRun exported = run({"export", "--force", path("LIED.orv"), path("Lied.MID")});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(readFile(path("lied.mid")), old);
    const FileBytes midi = readFile(path("Lied.MID"));
    ASSERT_GE(midi.size(), 4u);
    EXPECT_EQ(FileBytes(midi.begin(), midi.begin() + 4), (FileBytes{'M', 'T', 'h', 'd'}));

    // An input is the file of that spelling too, not one that only differs in case.
    const ToolRun listed = run({"list", path("Lied.orv")});
    EXPECT_EQ(listed.exitCode, 1) << listed.out;
}

TEST_F(OrvtoolDecode, json_lines_carry_the_same_as_the_text_for_scripts) {
    const ToolRun r =
        run({"decode", "--json", "--hex", "F0 41 10 42 12 40 00 05 3D 7E F7 B0 06 05"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    writeFile(path("lines.json"), FileBytes(r.out.begin(), r.out.end()));
    writeFile(path("check.py"), [] {
        const std::string s =
            "import json,sys\n"
            "rows=[json.loads(l) for l in open(sys.argv[1],encoding='utf-8')]\n"
            "a,b=rows\n"
            "s=a['settings'][0]\n"
            "print(a['position'],a['sort'],s['kind'],s['slot'],s['value'],s['valid'])\n"
            "print(b['position'],b['sort'],b['foreign'][0],b['text'])\n";
        return FileBytes(s.begin(), s.end());
    }());
    const std::string out = path("check.out");
    ASSERT_EQ(std::system(
                  ("/usr/bin/python3 " + path("check.py") + " " + path("lines.json") + " > " + out)
                      .c_str()),
              0);
    EXPECT_EQ(lines(fileText(out)),
              (std::vector<std::string>{
                  "0 settings 103 0 61 True",
                  "11 foreign Daten-MSB ohne gewählten Parameter Kanal 1: Daten-MSB ohne gewählten "
                  "Parameter (ohne Eintrag)"}));
}

// Python's mido writes controllers of one channel with running status; the tool reads them back.
TEST_F(OrvtoolDecode, a_midi_file_written_by_mido_with_running_status_imports) {
    if (std::system("/usr/bin/python3 -c 'import mido' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-mido is not installed";
    const std::string script =
        "import mido,sys\n"
        "f=mido.MidiFile(type=1)\n"
        "a=mido.MidiTrack(); b=mido.MidiTrack(); f.tracks += [a, b]\n"
        "for c,v in [(101,0),(100,0),(6,12),(101,0),(100,1),(6,126),(38,64)]:\n"
        "    a.append(mido.Message('control_change',channel=2,control=c,value=v,time=1))\n"
        "for c,v in [(99,0x1C),(98,38),(6,20),(101,127),(100,127)]:\n"
        "    b.append(mido.Message('control_change',channel=9,control=c,value=v,time=2))\n"
        "b.append(mido.Message('sysex',data=[0x41,0x10,0x56,0x12,0,0,8,3,0x75],time=1))\n"
        "f.save(sys.argv[1])\n";
    writeFile(path("make.py"), FileBytes(script.begin(), script.end()));
    ASSERT_EQ(std::system(("/usr/bin/python3 " + path("make.py") + " " + path("mido.mid")).c_str()),
              0);
    const ToolRun decoded = run({"decode", path("mido.mid")});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    // the file does use running status, in both tracks
    EXPECT_NE(decoded.out.find("[(B2) 64 00]"), std::string::npos) << decoded.out;
    EXPECT_NE(decoded.out.find("[(B9) 62 26]"), std::string::npos) << decoded.out;
    EXPECT_NE(decoded.out.find("Spur 1, Tick 7: Kanal 3: fein 1000"), std::string::npos)
        << decoded.out;
    EXPECT_NE(decoded.out.find("Spur 2, Tick 6: Drum 38 Akustische Snare: Balance -44"),
              std::string::npos)
        << decoded.out;

    const ToolRun imported = run({"import", path("mido.mid"), path("mido.orv")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    std::vector<Values> expected = {
        values(made(kindChannel,
                    {{slot::channel, 3}, {slot::pitchBendRange, 12}, {slot::fineTune, 2024}})),
        values(made(kindDrum, {{slot::note, 38}, {slot::drumPan, 20}})),
        values(made(kindChorus, {{slot::chorusRate, 3}}))};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf("mido.orv"), expected);
}

} // namespace
