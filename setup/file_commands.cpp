// The main window's open and save commands and the file named at start.
#include "file_commands.h"

#include "editor_state.h"
#include "entry_list.h"
#include "export_files.h"
#include "import_file.h"
#include "messages.h"
#include "settings_file.h"

#include <win/bwcc.h>
#include <win/user.h>

#include <cerrno>
#include <cstring>
#include <string>

using namespace orvgs;

namespace orvialst {

namespace {

void tellOpenFailed() {
    // The one reason the user can mend by typing: a name that several files fit.
    const std::string text = errno == ENOTUNIQ
                                 ? std::string(textOpenFailed) + "\n\n" + textAmbiguousName
                                 : std::string(textOpenFailed);
    win::BWCCMessageBox(editor.mainWindow, text.c_str(), captionError,
                        win::MB_OK | win::MB_ICONEXCLAMATION);
}

// The editor's own exports are read back through the import, everything else as a settings file.
int readChosenFile(const BeforeTaking& beforeTaking = {}) {
    return namesExportFile(editor.filePath) ? readImportFile(beforeTaking)
                                            : readSettingsFile(beforeTaking);
}

void includeAllKinds() {
    for (int kind = kindChannel; kind <= kindChorus; ++kind)
        includeKind(kind, true);
}

} // namespace

void openFileCommand(const FileDialog& openDialog) {
    int answer = win::IDNO;
    if (editor.entryList) {
        answer = win::BWCCMessageBox(editor.mainWindow, textAddOrReplace, captionOpen,
                                     win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        if (answer == win::IDCANCEL) return;
    }
    includeAllKinds(); // the dialog opens with every kind checked
    if (!openDialog()) return;
    // The old list goes only once the file is known to give a new one.
    const auto take = [answer] {
        if (answer == win::IDYES) {
            editor.listSaved = 0;
        } else {
            clearEntries();
            editor.listSaved = 1;
        }
    };
    if (readChosenFile(take) == 0) tellOpenFailed();
}

void saveFileCommand(const FileDialog& saveDialog) {
    if (!editor.entryList) {
        win::BWCCMessageBox(editor.mainWindow, textNoData, captionSave,
                            win::MB_OK | win::MB_ICONEXCLAMATION);
        return;
    }
    setDestination(toMidiFileTrack);
    if (!saveDialog()) return;
    // The MIDI file choice outranks the destination. Only a written settings file marks the list
    // saved; an export leaves the flag as it was, and a declined write shows no message.
    const bool settingsFormat = !midiFileFormat() && destination() != toSysexFile;
    const WriteResult result = midiFileFormat()               ? writeMidiFile()
                               : destination() == toSysexFile ? writeSysexFile()
                                                              : writeSettingsFile();
    if (result == WriteResult::failed)
        win::BWCCMessageBox(editor.mainWindow, textSaveFailed, captionError,
                            win::MB_OK | win::MB_ICONEXCLAMATION);
    else if (result == WriteResult::written && settingsFormat)
        editor.listSaved = 1;
}

std::string startupCommandLine(int argc, const char* const* argv) {
    std::string commandLine;
    // Arguments "--", "my" and "setup" give "my setup", so a name with single blanks works
    // unquoted. A "--" in any later place is kept as text.
    for (int i = argc > 1 && std::string(argv[1]) == "--" ? 2 : 1; i < argc; ++i) {
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += argv[i];
    }
    return commandLine;
}

void readStartupFile(const std::string& commandLine) {
    if (commandLine.empty()) return;
    includeAllKinds();
    // A name longer than the host allows would, cut short, name another file.
    if (commandLine.size() >= sizeof editor.filePath) {
        errno = ENAMETOOLONG;
        tellOpenFailed();
        return;
    }
    std::memcpy(editor.filePath, commandLine.c_str(), commandLine.size() + 1);
    if (readChosenFile() == 0) tellOpenFailed();
}

} // namespace orvialst
