// orvtool import: the entry list that the GS messages of a .syx or .mid file describe, written
// as a settings file by the writer the editor uses.
#include "boxes.h"
#include "commands.h"
#include "entry_writing.h"
#include "file_extension.h"
#include "help_texts.h"
#include "hidden_list.h"
#include "input_file.h"
#include "options.h"
#include "program_state.h"

#include "entry_import.h"
#include "file_results.h"
#include "file_texts.h"
#include "list_files.h"
#include "smf_reader.h"

#include <win/bwcc.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

using namespace orvgs;

namespace orvtool {

namespace {

void tellProblems(const EntryImport& import) {
    for (const ImportProblem& p : import.problems())
        std::fprintf(stderr, "orvtool: Position %zu: %s\n", p.position, p.text.c_str());
    const std::size_t n = static_cast<std::size_t>(import.problemCount());
    if (n == 0) return;
    if (n > import.problems().size())
        std::fprintf(stderr, "orvtool: ... und %zu weitere\n", n - import.problems().size());
    // Told as the settings reader tells records it did not take.
    const std::string text =
        n == 1 ? std::string("Eine Meldung der Datei enthält ungültige Werte und wurde nicht "
                             "übernommen.")
               : std::to_string(n) + " Meldungen der Datei enthalten ungültige Werte und wurden "
                                     "nicht übernommen.";
    tellBox(text.c_str(), captionOpen);
}

void tellUnmapped(const EntryImport& import) {
    for (const UnmappedKind& u : import.unmapped()) {
        std::fprintf(stderr,
                     "orvtool: %d × %s: ohne Entsprechung in den Midi-Daten, nicht übernommen\n",
                     u.count, u.kind.c_str());
    }
    if (import.unmappedElsewhere() > 0) {
        std::fprintf(stderr,
                     "orvtool: %d Meldungen weiterer Arten: ohne Entsprechung in den Midi-Daten, "
                     "nicht übernommen\n",
                     import.unmappedElsewhere());
    }
}

} // namespace

int importCommand(int argc, char** argv) {
    Options& o = program.options;
    if (!parseOptions(argc, argv, {"--force"}, &o)) return exitUsage;
    if (o.help) {
        std::fputs(helpImport, stdout);
        return exitOk;
    }
    if (o.files.size() != 2) {
        usageError("import erwartet eine Eingabe- und eine Ausgabedatei (orvtool import --help).");
        return exitUsage;
    }
    if (o.files[1] != "-" && lowerExtension(o.files[1]) != ".orv") {
        usageError("Die Ausgabedatei muss auf .orv enden: " + o.files[1]);
        return exitUsage;
    }
    std::vector<std::uint8_t> bytes;
    if (!readInputFile(o.files[0], &bytes)) return exitFailed;

    EntryImport import;
    MidiStreamDecoder decoder([&import](const MidiMessage& m) { import.take(m); });
    std::vector<FileProblem> fileProblems;
    decodeMidiBytes(bytes.data(), bytes.size(), decoder, fileProblems);
    import.finish();
    bytes = {};

    for (const FileProblem& p : fileProblems)
        std::fprintf(stderr, "orvtool: Position %zu: %s\n", p.position, p.text.c_str());
    tellProblems(import);
    tellUnmapped(import);
    const std::vector<SettingEntry> entries = import.entries();
    if (entries.empty()) {
        usageError("Die Datei enthält keine Meldung, die sich in Midi-Daten übernehmen lässt; "
                   "es wird nichts geschrieben: " +
                   shownName(o.files[0]));
        return exitFailed;
    }
    return writeEntries(entries, o.files[1]);
}

} // namespace orvtool
