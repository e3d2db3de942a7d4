// orvtool's list of entries (program_state.h), kept as the editor keeps its own: newest first,
// with a hidden list box whose rows show the entries in the order the editor's list shows them.
#pragma once

#include "file_results.h"
#include "gs_encoder.h"
#include "setting_entry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvtool {

// Links the entry in at the head of the list (which then owns it) and adds its row.
void insertEntry(orvgs::SettingEntry* entry);

// A top-level window that is never shown, with the list as its child; false if it could not be
// made.
bool makeHiddenList();
void closeList();

// The overwrite question, answered by --force; without it, told and answered No.
bool confirmOverwrite(const std::string& file);

// The exit code for a writer's result on the output named name, after telling what happened:
// a failure with the file and the reason, a refusal to overwrite, or a file --force replaced.
int toldWrite(const orvgs::WriteResult& result, const std::string& name);

// The file name the reader and the writers use; false (after telling why) if it is longer than
// the host's names may be.
bool setFilePath(const std::string& path);

// Reads a settings file ("-": standard input) into the empty list, with only the chosen kinds;
// false after an error has been told, with the file's name and the reason. A file that ends
// before its count or holds invalid records is told, and taken only with --partial. notOurs is
// what is said of a file that is no settings file.
bool readInput(const std::string& name, std::uint8_t kinds, const char* notOurs = nullptr);
// The same for the bytes of a file that have been read already (name as the user gave it).
bool readInputFrom(const std::vector<std::uint8_t>& bytes, const std::string& name,
                   std::uint8_t kinds, const char* notOurs = nullptr);

// Reads the whole file as the editor's list, then includes only the chosen kinds in what is
// written or sent, as the save dialog's check boxes do. An empty list is refused as the editor
// refuses it.
bool readWholeList(const std::string& name, std::uint8_t kinds, const char* emptyCaption,
                   const char* notOurs = nullptr);
// The same for the bytes of a file that have been read already.
bool readWholeListFrom(const std::vector<std::uint8_t>& bytes, const std::string& name,
                       std::uint8_t kinds, const char* emptyCaption, const char* notOurs);

} // namespace orvtool
