// Message boxes on standard error.
#include "boxes.h"

#include <cstdio>
#include <string>

namespace orvtool {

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
    tellBox(text, caption);
    switch (style & win::MB_TYPEMASK) {
    case win::MB_OK:
        return win::IDOK;
    case win::MB_OKCANCEL:
        return win::IDCANCEL;
    default:
        return win::IDNO;
    }
}

void tellBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, oneLine(text).c_str());
}

} // namespace orvtool
