// The settings file's reader and writer on the editor's list, its rows kept with it.
#include "settings_file.h"

#include "editor_state.h"
#include "entry_list.h"

#include <cstdint>

namespace orvialst {

namespace {

// The editor's list with the list box rows that show it.
class EditorList : public EntryTarget {
  public:
    SettingEntry* findEqual(const SettingEntry& entry) override {
        return orvialst::findEqual(&entry);
    }
    void insert(SettingEntry* entry) override { insertEntry(entry); }
    void remove(SettingEntry* entry) override { removeEntry(entry); }
};

std::uint8_t includedKinds() {
    return static_cast<std::uint8_t>(editor.kindFilter & allKinds);
}

} // namespace

void takeIntoList(const std::vector<SettingEntry>& entries) {
    EditorList list;
    takeEntries(entries, includedKinds(), list);
}

int readSettingsFile(const BeforeTaking& beforeTaking) {
    EditorList list;
    return readSettingsInto(editor.filePath, includedKinds(), list, beforeTaking);
}

WriteResult writeSettingsFile() {
    return writeSettingsTo(editor.filePath, editor.entryList, includedKinds());
}

} // namespace orvialst
