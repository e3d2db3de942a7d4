// orvtool import: the entry list that the GS messages of a .syx or .mid file describe, written
// as a settings file by the editor's own writer.
#include "decode_commands.h"

#include "editor_state.h"
#include "entry_import.h"
#include "entry_list.h"
#include "file_results.h"
#include "messages.h"
#include "settings_file.h"
#include "smf_reader.h"

#include <win/bwcc.h>
#include <win/console.h>
#include <win/user.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

const char* const helpImport =
    "Aufruf: orvtool import [--force] EIN.syx|EIN.mid AUS.orv\n"
    "\n"
    "Liest die GS-Meldungen von EIN (SysEx-Datei, MIDI-Datei oder aufgezeichnete Bytes) und\n"
    "schreibt die Midi-Daten, die sie einstellen, als Set-Up Datei AUS.orv. Später gesetzte\n"
    "Werte ersetzen frühere. Meldungen ohne Entsprechung werden je Art gezählt und genannt,\n"
    "Werte außerhalb der Dialog-Bereiche nicht übernommen.\n"
    "  --force  eine vorhandene Datei AUS überschreiben.\n";

bool overwrite = false;
bool overwriteDeclined = false;

void usageError(const std::string& text) {
    std::fprintf(stderr, "orvtool: %s\n", text.c_str());
}

// Boxes become lines on standard error; the overwrite question is answered by --force.
int answerBox(win::HWND, const char* text, const char* caption, win::UINT style) {
    std::string line;
    for (const char* p = text; *p; ++p) {
        if (*p != '\n') {
            line += *p;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    std::fprintf(stderr, "%s: %s\n", caption, line.c_str());
    if ((style & win::MB_TYPEMASK) == win::MB_OK) return win::IDOK;
    if (std::strcmp(text, textFileExists) == 0) {
        overwriteDeclined = !overwrite;
        return overwrite ? win::IDYES : win::IDNO;
    }
    return win::IDNO;
}

bool endsWithOrv(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".orv";
}

// The entry list needs its list box: a hidden top-level window with the list as its child.
bool makeHiddenList() {
    win::WNDCLASS wc;
    wc.lpfnWndProc = win::DefWindowProc;
    wc.lpszClassName = "OrvtoolImport";
    win::RegisterClass(&wc);
    editor.mainWindow =
        win::CreateWindow("OrvtoolImport", "orvtool", win::WS_OVERLAPPED | win::WS_CAPTION, 0, 0,
                          501, 300, 0, 0, 0, nullptr);
    if (!editor.mainWindow) return false;
    editor.listBox = win::CreateWindow("LISTBOX", "Liste",
                                       win::WS_CHILD | win::WS_VSCROLL | win::LBS_NOTIFY |
                                           win::LBS_SORT | win::LBS_USETABSTOPS,
                                       17, 49, 314, 218, editor.mainWindow, 300, 0, nullptr);
    return editor.listBox != 0;
}

void tellProblems(const EntryImport& import) {
    for (const ImportProblem& p : import.problems())
        std::fprintf(stderr, "orvtool: Position %zu: %s\n", p.position, p.text.c_str());
    const std::size_t n = import.problems().size();
    if (n == 0) return;
    // Told as the settings reader tells records it did not take.
    const std::string text =
        n == 1 ? std::string("Eine Meldung der Datei enthält ungültige Werte und wurde nicht "
                             "übernommen.")
               : std::to_string(n) + " Meldungen der Datei enthalten ungültige Werte und wurden "
                                     "nicht übernommen.";
    win::BWCCMessageBox(editor.mainWindow, text.c_str(), captionOpen,
                        win::MB_OK | win::MB_ICONEXCLAMATION);
}

void tellUnmapped(const EntryImport& import) {
    for (const UnmappedKind& u : import.unmapped()) {
        std::fprintf(stderr,
                     "orvtool: %d × %s: ohne Entsprechung in den Midi-Daten, nicht "
                     "übernommen\n",
                     u.count, u.kind.c_str());
    }
}

int writeEntries(const std::vector<SettingEntry>& entries, const std::string& out) {
    if (!makeHiddenList()) return exitFailed;
    // Inserted last first, so the list runs in the order the entries first appeared.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        insertEntry(new SettingEntry(*it));
    std::strcpy(editor.filePath, out.c_str());
    editor.kindFilter = allKinds;
    int rc = exitOk;
    const WriteResult result = writeSettingsFile();
    if (result == WriteResult::failed) {
        win::BWCCMessageBox(editor.mainWindow, textSaveFailed, captionError,
                            win::MB_OK | win::MB_ICONEXCLAMATION);
        rc = exitFailed;
    } else if (result == WriteResult::declined) {
        if (overwriteDeclined)
            usageError("Die Ausgabedatei existiert bereits und bleibt unverändert; --force "
                       "überschreibt sie.");
        rc = exitFailed;
    }
    clearEntries();
    win::DestroyWindow(editor.mainWindow);
    editor.mainWindow = editor.listBox = 0;
    return rc;
}

} // namespace

int importCommand(int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(helpImport, stdout);
            return exitOk;
        }
        if (a == "--force") {
            overwrite = true;
        } else if (a.size() > 1 && a[0] == '-') {
            usageError("Unbekannte Option " + a + ".");
            return exitUsage;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        usageError("import erwartet eine Eingabe- und eine Ausgabedatei (orvtool import --help).");
        return exitUsage;
    }
    if (!endsWithOrv(files[1])) {
        usageError("Die Ausgabedatei muss auf .orv enden: " + files[1]);
        return exitUsage;
    }
    if (files[1].size() >= sizeof editor.filePath) {
        usageError("Der Dateiname ist zu lang (höchstens 127 Zeichen): " + files[1]);
        return exitUsage;
    }
    std::vector<std::uint8_t> bytes;
    if (!readInputFile(files[0], &bytes)) return exitFailed;

    EntryImport import;
    MidiStreamDecoder decoder([&import](const MidiMessage& m) { import.take(m); });
    std::vector<FileProblem> fileProblems;
    decodeMidiBytes(bytes.data(), bytes.size(), decoder, fileProblems);
    import.finish();
    bytes = {};

    win::setMessageBoxHandler(answerBox);
    for (const FileProblem& p : fileProblems)
        std::fprintf(stderr, "orvtool: Position %zu: %s\n", p.position, p.text.c_str());
    tellProblems(import);
    tellUnmapped(import);
    const std::vector<SettingEntry> entries = import.entries();
    if (entries.empty()) {
        usageError("Die Datei enthält keine Meldung, die sich in Midi-Daten übernehmen lässt; "
                   "es wird nichts geschrieben: " +
                   files[0]);
        return exitFailed;
    }
    return writeEntries(entries, files[1]);
}
