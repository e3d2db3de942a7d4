// ANSI is UTF-8 here and the OEM set is the file system's encoding, also UTF-8 on POSIX.
#include "win/kernel.h"

#include "core/text_fold.h"

#include <algorithm>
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
namespace {

// Folds one byte of a text, read from the front. A C3 lead makes the byte after it the second
// half of a Latin-1 letter: U+00C0..U+00DE are encoded C3 80..C3 9E (U+00D7, the multiplication
// sign, excepted), their lower-case forms C3 A0..C3 BE. Folding keeps the byte length, so two
// texts are compared and searched byte by byte in place, without a folded copy.
struct ByteFolder {
    bool afterLead = false;
    unsigned char fold(char byte) {
        const auto c = static_cast<unsigned char>(byte);
        if (afterLead) {
            afterLead = false;
            return (c >= 0x80 && c <= 0x9E && c != 0x97) ? static_cast<unsigned char>(c + 0x20) : c;
        }
        if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
        if (c == 0xC3) afterLead = true;
        return c;
    }
};

} // namespace

std::string foldCase(std::string_view text) {
    std::string out(text);
    ByteFolder folder;
    for (char& c : out)
        c = static_cast<char>(folder.fold(c));
    return out;
}

int compareNoCase(std::string_view a, std::string_view b) {
    ByteFolder fa, fb;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = fa.fold(a[i]), cb = fb.fold(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    ByteFolder ft, fp;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (ft.fold(text[i]) != fp.fold(prefix[i])) return false;
    return true;
}

} // namespace win::detail
