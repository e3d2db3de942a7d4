// Message boxes on standard error, answered by the command line's choices.
#include "boxes.h"

#include "file_texts.h"
#include "hidden_list.h"

#include <win/bwcc.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace orvialst;

BoxPolicy policy;

namespace {

std::string oneLine(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

int answerBox(win::HWND, const char* text, const char* caption, win::UINT style) {
    ++policy.shown;
    if (std::strcmp(text, textFileExists) == 0 && policy.overwrite) {
        policy.overwritten = true;
        return win::IDYES;
    }
    if (std::strcmp(text, textDuplicate) == 0 && policy.replaceDuplicates) {
        policy.duplicatesReplaced = true;
        return win::IDYES;
    }
    std::fprintf(stderr, "%s: %s\n", caption, oneLine(text).c_str());
    // A directory named as input is refused like a file that is not a settings file.
    if (std::strcmp(text, textNotOurFile) == 0 || std::strcmp(text, textIsDirectory) == 0)
        policy.notOurFile = true;
    if (std::strcmp(text, textIsDirectory) == 0) policy.folder = true;
    switch (style & win::MB_TYPEMASK) {
    case win::MB_OK:
        return win::IDOK;
    case win::MB_OKCANCEL:
        return win::IDCANCEL;
    default:
        break;
    }
    if (std::strcmp(text, textFileExists) == 0) {
        if (!policy.overwrite) policy.overwriteDeclined = true;
        return policy.overwrite ? win::IDYES : win::IDNO;
    }
    if (std::strcmp(text, textDuplicate) == 0)
        return policy.replaceDuplicates ? win::IDYES : win::IDNO;
    return win::IDNO;
}

void tellBox(const char* text, const char* caption) {
    win::BWCCMessageBox(tool.mainWindow, text, caption, win::MB_OK | win::MB_ICONEXCLAMATION);
}
