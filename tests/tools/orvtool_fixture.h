// orvtool run as a child process the way a user runs it, beside the editor's own writers on the
// same list.
#pragma once

#include "entries.h"
#include "export_files.h"
#include "file_fixture.h"
#include "settings_file.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orvialst {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string fileText(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A private folder and list box for each test; the list can be filled with one entry of every
// kind from a file the editor's writer made, as the tool will read it.
class Orvtool : public FileFixture {
  protected:
    // Runs the tool as over ssh: no display and no platform chosen, so it has to stay headless.
    // env holds NAME=VALUE settings for this run. Standard output goes to a file, to outputTo
    // instead when given, or through a pipe. Standard input is empty, or what the shell command
    // input writes into a pipe.
    ToolRun run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                const std::string& outputTo = "", bool piped = false,
                const std::string& input = "") {
        // The feeding command ends by SIGPIPE when the tool stops reading: not the tool's failure.
        std::string cmd = input.empty() ? "</dev/null " : "{ " + input + " || true; } | ";
        cmd += "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
        for (const std::string& e : env)
            cmd += " " + quoted(e);
        cmd += " " + quoted(ORVTOOL_PATH);
        for (const std::string& a : args)
            cmd += " " + quoted(a);
        cmd += " 2>" + quoted(path("stderr"));
        cmd += piped ? " | cat" : "";
        cmd += " >" + quoted(outputTo.empty() ? path("stdout") : outputTo);
        // The tool's own exit code, also at the head of a pipe.
        const int status = std::system(("bash -c " + quoted("set -o pipefail; " + cmd)).c_str());
        ToolRun r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = fileText(path("stdout"));
        r.err = fileText(path("stderr"));
        std::filesystem::remove(path("stdout"));
        std::filesystem::remove(path("stderr"));
        return r;
    }

    // Settings under which no MIDI system answers: no JACK server by that name, and an ALSA
    // configuration without a sequencer.
    std::vector<std::string> noMidiSystem() {
        writeFile(path("alsa.conf"), FileBytes{});
        return {"JACK_DEFAULT_SERVER=orvial-kein-server", "ALSA_CONFIG_PATH=" + path("alsa.conf")};
    }

    // One entry of every kind, saved by the editor's writer and opened again.
    std::string writeFixture() {
        insertEntry(orvgs::newEntry(orvgs::kindChannel, {{orvgs::slot::channel, 11},
                                                         {orvgs::slot::cafAmplitude, 70},
                                                         {orvgs::slot::pitchBendRange, 12},
                                                         {orvgs::slot::coarseTune, 60},
                                                         {orvgs::slot::resetControllers, 0}}));
        insertEntry(orvgs::newEntry(orvgs::kindDrum,
                                    {{orvgs::slot::note, 36}, {orvgs::slot::drumPitch, 70}}));
        orvgs::SettingEntry* assign = orvgs::newEntry(orvgs::kindAssign);
        for (int i = 0; i < orvgs::slotCount;
             ++i) // 26 voices reserved, part 3 receives on no channel
            assign->values[i] = orvgs::assignWord(i == 3 ? orvgs::rxNone : 0, i < 13 ? 2 : 0);
        insertEntry(assign);
        insertEntry(orvgs::newEntry(orvgs::kindTuning, {{orvgs::slot::keyShift, 40}}));
        insertEntry(orvgs::newEntry(orvgs::kindReverb,
                                    {{orvgs::slot::reverbType, 4}, {orvgs::slot::reverbTime, 70}}));
        insertEntry(orvgs::newEntry(orvgs::kindChorus, {{orvgs::slot::chorusRate, 3}}));
        useFile("setup.orv");
        EXPECT_EQ(writeSettingsFile(), orvgs::WriteResult::written);
        // The list the editor holds after opening that file, as the tool will hold it.
        clearEntries();
        EXPECT_EQ(readSettingsFile(), 1);
        EXPECT_EQ(listed().size(), 6u);
        return path("setup.orv");
    }

    // What the editor writes for the list as it stands.
    FileBytes editorExport(const std::string& name, int selection) {
        useFile(name);
        setMessageSelection(selection);
        const bool midi = name.ends_with(".mid");
        EXPECT_EQ(midi ? writeMidiFile() : writeSysexFile(), orvgs::WriteResult::written);
        return readFile(path(name));
    }
};

} // namespace orvialst
