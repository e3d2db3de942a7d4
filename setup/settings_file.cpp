// The settings file's reader and writer on the editor's list, its rows kept with it, and the
// boxes that tell what they found.
#include "settings_file.h"

#include "editor_state.h"
#include "entry_list.h"
#include "messages.h"

#include <win/bwcc.h>
#include <win/user.h>

#include <cerrno>
#include <cstdint>

using namespace orvgs;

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
    bool replaceEqual() override {
        return win::BWCCMessageBox(win::GetFocus(), textDuplicate, captionDuplicate,
                                   win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
    }
};

std::uint8_t includedKinds() {
    return static_cast<std::uint8_t>(editor.kindFilter & allKinds);
}

void tell(const std::string& text, const char* caption) {
    win::BWCCMessageBox(win::GetFocus(), text.c_str(), caption,
                        win::MB_OK | win::MB_ICONEXCLAMATION);
}

void tellInvalid(int invalid) {
    if (invalid > 0) tell(invalidEntriesText(invalid), captionOpen);
}

// A file cut short is taken only on the user's word: saved again, it would lose the rest.
bool takeCutFile(const ReadResult& read) {
    const std::string cut = cutFileText(read);
    if (read.whole == 0) {
        tell(cut, captionOpen); // nothing to take
        return false;
    }
    const std::string question = cut + "\n\n" + textTakeCutFile;
    return win::BWCCMessageBox(win::GetFocus(), question.c_str(), captionOpen,
                               win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

} // namespace

void takeIntoList(const std::vector<SettingEntry>& entries) {
    EditorList list;
    tellInvalid(takeEntries(entries, includedKinds(), list));
}

int readSettingsFile(const BeforeTaking& beforeTaking) {
    EditorList list;
    const ReadResult read =
        readSettingsInto(editor.filePath, includedKinds(), list, [&](const ReadResult& found) {
            if (found.cut() && !takeCutFile(found)) return false;
            if (beforeTaking) beforeTaking();
            return true;
        });
    switch (read.code) {
    case ReadResult::cannotOpen:
        errno = read.reason;
        return 0;
    case ReadResult::notOurs:
        tell(read.text, captionError);
        break;
    case ReadResult::isDirectory:
        tell(read.text, captionOpen);
        break;
    case ReadResult::read:
        if (read.cut()) editor.listSaved = 0;
        tellInvalid(read.invalid);
        break;
    case ReadResult::notTaken:
        break;
    }
    return 1;
}

bool confirmReplace(const std::string& file) {
    return win::BWCCMessageBox(win::GetFocus(), fileExistsText(file).c_str(), captionSave,
                               win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

WriteResult toldRefusal(WriteResult result) {
    if (!result.refusal.empty()) tell(result.refusal, captionSave);
    return result;
}

WriteResult writeSettingsFile() {
    return toldRefusal(
        writeSettingsTo(editor.filePath, editor.entryList, includedKinds(), confirmReplace));
}

} // namespace orvialst
