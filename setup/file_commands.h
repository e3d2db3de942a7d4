// The open and save commands of the main window, and reading the file named at start. The
// dialogs that choose the file, the kinds and the format are handed in, so the commands read the
// same with or without them.
#pragma once

#include <functional>
#include <string>

namespace orvialst {

// Runs the open or save dialog; true when the user confirmed it. It leaves its choices in the
// editor state (filePath, the kind bits, messageSelection, midiFileFormat, destination).
using FileDialog = std::function<bool()>;

// Asks whether to add to or replace a non-empty list, runs the dialog and reads the file: a
// settings file, or a .mid or .syx file through the import. Replacing clears the list only once
// the file has been read and gives entries; a file that cannot be taken leaves list and saved
// state as they were.
void openFileCommand(const FileDialog& openDialog);
// Refuses an empty list, runs the dialog and writes the chosen format.
void saveFileCommand(const FileDialog& saveDialog);
// The file named on the command line, read as the open command reads it, with all six kinds,
// into the fresh list.
void readStartupFile(const std::string& commandLine);
// What readStartupFile gets from the program's arguments: all of them joined by blanks, as the
// editor always took them, without a first "--" that only says no option follows.
std::string startupCommandLine(int argc, const char* const* argv);

} // namespace orvialst
