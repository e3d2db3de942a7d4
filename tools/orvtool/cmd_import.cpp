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
#include "texts.h"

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
        std::fprintf(stderr, textAtPosition, p.position, p.text.c_str());
    const std::size_t n = static_cast<std::size_t>(import.problemCount());
    if (n == 0) return;
    if (n > import.problems().size())
        std::fprintf(stderr, textMoreProblems, n - import.problems().size());
    // Told as the settings reader tells records it did not take.
    tellBox(textImportRefused(n).c_str(), captionOpen);
}

void tellUnmapped(const EntryImport& import) {
    for (const UnmappedKind& u : import.unmapped()) {
        std::fprintf(stderr, textUnmapped, u.count, u.kind.c_str());
    }
    if (import.unmappedElsewhere() > 0) {
        std::fprintf(stderr, textUnmappedElsewhere, import.unmappedElsewhere());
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
        usageError(textCommandTakes("import", takesInputAndOutput));
        return exitUsage;
    }
    if (o.files[1] != "-" && lowerExtension(o.files[1]) != ".orv") {
        usageError(textOutputMustEnd(endsOrv, o.files[1]));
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
        std::fprintf(stderr, textAtPosition, p.position, p.text.c_str());
    tellProblems(import);
    tellUnmapped(import);
    const std::vector<SettingEntry> entries = import.entries();
    if (entries.empty()) {
        usageError(textNothingImported(shownName(o.files[0])));
        return exitFailed;
    }
    return writeEntries(entries, o.files[1]);
}

} // namespace orvtool
