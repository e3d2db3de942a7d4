// ANSI is UTF-8 here and the OEM set is the file system's encoding, also UTF-8 on POSIX.
#include "win/kernel.h"

#include "core/text_fold.h"

#include <cstring>

namespace win {

LPSTR AnsiLower(LPSTR text) {
    if (!text) return text;
    const std::string lowered = detail::foldCase(text);
    // Folding keeps the byte length: ASCII stays one byte, Latin-1 letters stay two.
    std::memcpy(text, lowered.data(), lowered.size());
    return text;
}

void AnsiToOem(LPCSTR ansi, LPSTR oem) {
    if (ansi != oem) std::memmove(oem, ansi, std::strlen(ansi) + 1);
}

void OemToAnsi(LPCSTR oem, LPSTR ansi) {
    if (ansi != oem) std::memmove(ansi, oem, std::strlen(oem) + 1);
}

} // namespace win

namespace win::detail {

std::string foldCase(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00C0..U+00DE are encoded C3 80..C3 9E; their lower-case forms are C3 A0..C3 BE.
            unsigned char d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return out;
}

int compareNoCase(std::string_view a, std::string_view b) {
    const std::string fa = foldCase(a), fb = foldCase(b);
    const int c = std::memcmp(fa.data(), fb.data(), std::min(fa.size(), fb.size()));
    if (c != 0) return c < 0 ? -1 : 1;
    if (fa.size() == fb.size()) return 0;
    return fa.size() < fb.size() ? -1 : 1;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    return foldCase(text.substr(0, prefix.size())) == foldCase(prefix);
}

} // namespace win::detail
