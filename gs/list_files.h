// The settings file and the exports, read into and written from a list of entries: the rule that
// takes a file's entries into a list (kinds, entries no dialog could store, duplicates), the
// boxes that tell what went wrong, and the writers through the replacing writer.
#pragma once

#include "file_results.h"
#include "gs_encoder.h"
#include "setting_entry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orvialst {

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
};

// The first entry of the list (newest first) equal to the given one, or nullptr.
SettingEntry* findEqualIn(SettingEntry* list, const SettingEntry& entry);

// Runs once a file has been read and proved to be what its reader expects, just before its
// entries go into the list: the open command replaces the list there, so that a file it cannot
// take leaves the list as it was.
using BeforeTaking = std::function<void()>;

// The entries a file gave, in the order they are inserted (each at the head of the list): only
// the chosen kinds, entries no dialog could store told and dropped, and listed equals replaced
// or kept as the one question of this taking answers.
void takeEntries(const std::vector<SettingEntry>& entries, std::uint8_t kinds, EntryTarget& into);

// Reads the settings file at path into the list, with only the chosen kinds. 0 when the file
// cannot be opened, 1 otherwise (also after refusing a file that is not a settings file, which
// it reports itself).
int readSettingsInto(const char* path, std::uint8_t kinds, EntryTarget& into,
                     const BeforeTaking& beforeTaking = {});

class ReplacingFile;

// The first steps every writer shares: refusing a name that must not be written, the overwrite
// question when the name is taken, and opening the file. True when out is ready for the bytes;
// otherwise *result is declined (refused or not confirmed) or failed.
bool beginWrite(ReplacingFile& out, WriteResult* result);

// The list's entries of the chosen kinds as a settings file at path, asking before it replaces a
// file.
WriteResult writeSettingsTo(const char* path, const SettingEntry* list, std::uint8_t kinds);
// The exports at path, the same way (their bytes as export_bytes.h makes them).
WriteResult writeMidiFileTo(const char* path, const SettingEntry* list, const Selection& what);
WriteResult writeSysexFileTo(const char* path, const SettingEntry* list, std::uint8_t kinds);

} // namespace orvialst
