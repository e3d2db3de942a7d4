// The editor's list without its window: a hidden list box the reader fills and the writers and
// the sender read.
#pragma once

#include <cstdint>
#include <string>

// A top-level window that is never shown, with the list as its child; false if it could not be
// made.
bool makeHiddenList();
void closeList();

// The editor's current file name; false (after telling why) if it is too long.
bool setFilePath(const std::string& path);

// Reads a settings file into the empty list, with only the chosen kinds; false after an error
// has been told.
bool readInput(const std::string& path, std::uint8_t kinds);

// Reads the whole file as the editor's list, then includes only the chosen kinds in what is
// written or sent, as the save dialog's check boxes do. An empty list is refused as the editor
// refuses it.
bool readWholeList(const std::string& path, std::uint8_t kinds, const char* emptyCaption);
