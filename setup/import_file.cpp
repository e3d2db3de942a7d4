// A .mid or .syx file into the list: decoded, turned into entries, then taken as a file's.
#include "import_file.h"

#include "editor_state.h"
#include "entry_import.h"
#include "messages.h"
#include "smf_reader.h"

#include <win/bwcc.h>
#include <win/files.h>
#include <win/user.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <strings.h>
#include <vector>

using namespace orvgs;

namespace orvialst {

namespace {

// Far beyond any set-up; a larger file was picked by mistake and is not read into memory.
constexpr std::size_t importMax = 16 * 1024 * 1024;

void tell(const char* text) {
    win::BWCCMessageBox(win::GetFocus(), text, captionOpen, win::MB_OK | win::MB_ICONEXCLAMATION);
}

void tellRefused(int refused) {
    if (refused == 0) return;
    const std::string text = refused == 1 ? std::string(textImportRefusedOne)
                                          : std::to_string(refused) + textImportRefusedMany;
    tell(text.c_str());
}

} // namespace

bool namesExportFile(const std::string& name) {
    if (name.size() < 4) return false;
    const char* extension = name.c_str() + name.size() - 4;
    return ::strcasecmp(extension, ".mid") == 0 || ::strcasecmp(extension, ".syx") == 0;
}

int readImportFile(const BeforeTaking& beforeTaking) {
    std::FILE* f = win::dosOpen(editor.filePath, "rb");
    if (!f) return 0;
    struct stat st;
    if (::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        tell(textIsDirectory);
        std::fclose(f);
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    bool tooLarge = false;
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) {
        if (bytes.size() + n > importMax) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), block, block + n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || tooLarge) return 0;

    EntryImport import;
    MidiStreamDecoder decoder([&import](const MidiMessage& m) { import.take(m); });
    std::vector<FileProblem> framing;
    decodeMidiBytes(bytes.data(), bytes.size(), decoder, framing);
    import.finish();
    std::vector<SettingEntry> entries = import.entries();
    if (entries.empty()) {
        tell(textNothingToImport);
        return 1;
    }
    // The exports hold the newest entry first; inserted last first, the list reads as before.
    std::vector<SettingEntry> inserted(entries.rbegin(), entries.rend());
    if (beforeTaking) beforeTaking();
    takeIntoList(inserted);
    tellRefused(import.problemCount());
    return 1;
}

} // namespace orvialst
