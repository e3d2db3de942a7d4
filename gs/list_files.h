// The settings file and the exports, read into and written from a list of entries: the rule that
// takes a file's entries into a list (kinds, entries no dialog could store, duplicates), what
// the reader found and the writers did, and the writers through the replacing writer.
#pragma once

#include "file_results.h"
#include "gs_encoder.h"
#include "setting_entry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvgs {

// The list a file's entries go into; it owns what it is given and keeps whatever shows it.
class EntryTarget {
  public:
    virtual ~EntryTarget() = default;
    // The first listed entry equal to the given one, or nullptr.
    virtual SettingEntry* findEqual(const SettingEntry& entry) = 0;
    // Links the entry in at the head of the list.
    virtual void insert(SettingEntry* entry) = 0;
    // Unlinks and frees a listed entry.
    virtual void remove(SettingEntry* entry) = 0;
    // Whether read entries replace the listed ones they equal: asked once, at the first equal of
    // a taking, and the answer holds for the rest of it (the editor asks the user).
    virtual bool replaceEqual() = 0;
};

// The first entry of the list (newest first) equal to the given one, or nullptr.
SettingEntry* findEqualIn(SettingEntry* list, const SettingEntry& entry);

// Runs once a file has been read and proved to be a settings file, just before its entries go
// into the list, with what was read so far (the counts of a file that ends early): false takes
// nothing (notTaken). The open command replaces the list there, so that a file it cannot take
// leaves the list as it was.
using BeforeTakingRead = std::function<bool(const ReadResult& read)>;

// Takes the entries a file gave, in the order they are inserted (each at the head of the list):
// only the chosen kinds, listed equals replaced or kept as into.replaceEqual() answers. Returns
// the entries not taken as invalid: a kind outside the six, or one no dialog could store.
int takeEntries(const std::vector<SettingEntry>& entries, std::uint8_t kinds, EntryTarget& into);

// Reads the settings file at path into the list, with only the chosen kinds, and says what it
// found: cannotOpen, notOurs, isDirectory (nothing changed), notTaken, or read with the counts.
ReadResult readSettingsInto(const char* path, std::uint8_t kinds, EntryTarget& into,
                            const BeforeTakingRead& beforeTaking = {});

// The German text for a file that ends early (read.cut()), and for entries not taken as invalid.
std::string cutFileText(const ReadResult& read);
std::string invalidEntriesText(int invalid);

class ReplacingFile;

// Asked before a file is replaced, with the host file that would be; true replaces it.
using ConfirmReplace = std::function<bool(const std::string& file)>;

// The overwrite question, the host file named between its two sentences.
std::string fileExistsText(const std::string& file);

// The first steps every writer shares: refusing a name that must not be written, confirming
// when the name is taken, and opening the file. True when out is ready for the bytes; otherwise
// *result is declined (refused, with its text, or not confirmed) or failed.
bool beginWrite(ReplacingFile& out, const ConfirmReplace& confirm, WriteResult* result);

// The list's entries of the chosen kinds as a settings file at path, confirming before it
// replaces a file.
WriteResult writeSettingsTo(const char* path, const SettingEntry* list, std::uint8_t kinds,
                            const ConfirmReplace& confirm);
// The exports at path, the same way (their bytes as export_bytes.h makes them).
WriteResult writeMidiFileTo(const char* path, const SettingEntry* list, const Selection& what,
                            const ConfirmReplace& confirm);
WriteResult writeSysexFileTo(const char* path, const SettingEntry* list, std::uint8_t kinds,
                             const ConfirmReplace& confirm);

} // namespace orvgs
