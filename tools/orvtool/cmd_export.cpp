// orvtool export: a settings file as a MIDI or SysEx file, written by the writers the editor uses.
#include "boxes.h"
#include "commands.h"
#include "file_extension.h"
#include "file_results.h"
#include "file_texts.h"
#include "help_texts.h"
#include "hidden_list.h"
#include "list_files.h"
#include "options.h"
#include "program_state.h"
#include "std_output.h"
#include "texts.h"

#include <cerrno>
#include <cstdio>
#include <string>

using namespace orvgs;

namespace orvtool {

int exportCommand(int argc, char** argv) {
    Options& o = program.options;
    if (!parseOptions(
            argc, argv,
            {"--messages", "--kinds", "--format", "--force", "--replace-duplicates", "--partial"},
            &o))
        return exitUsage;
    if (o.help) {
        std::fputs(helpExport, stdout);
        return exitOk;
    }
    if (o.files.size() != 2) {
        usageError(textCommandTakes("export", takesInputAndOutput));
        return exitUsage;
    }
    const bool toStandardOutput = o.files[1] == "-";
    if (toStandardOutput && o.format.empty()) {
        usageError(textDashNeedsFormat);
        return exitUsage;
    }
    const std::string ext = o.format.empty() ? lowerExtension(o.files[1]) : "." + o.format;
    const bool midiFile = ext == ".mid";
    if (!midiFile && ext != ".syx") {
        usageError(textOutputMustEnd(endsMidOrSyx, o.files[1]));
        return exitUsage;
    }
    if (!midiFile && o.messages == "controllers") {
        usageError(textSysexHoldsNoControllers);
        return exitUsage;
    }
    if (!makeHiddenList()) return exitFailed;
    int rc = exitOk;
    StandardOutput standardOutput;
    if (!readWholeList(o.files[0], o.kinds, captionSave)) {
        rc = exitFailed;
    } else if (toStandardOutput && !standardOutput.make(ext)) {
        rc = exitFailed;
    } else if (setFilePath(toStandardOutput ? standardOutput.name() : o.files[1])) {
        const Selection what{o.messages == "sysex"         ? sysexOnly
                             : o.messages == "controllers" ? controllersOnly
                                                           : bothMessages,
                             program.list.kinds};
        errno = 0;
        const WriteResult result =
            midiFile ? writeMidiFileTo(program.list.filePath, program.list.entries, what,
                                       confirmOverwrite)
                     : writeSysexFileTo(program.list.filePath, program.list.entries, what.kinds,
                                        confirmOverwrite);
        rc = toldWrite(result, o.files[1]);
        if (rc == exitOk && toStandardOutput && !standardOutput.copyOut()) rc = exitFailed;
    } else {
        rc = exitUsage;
    }
    closeList();
    return rc;
}

} // namespace orvtool
