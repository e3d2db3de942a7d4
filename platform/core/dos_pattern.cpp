// Matching host names against DOS wildcards.
#include "core/dos_pattern.h"

#include "core/text_fold.h"

namespace win::detail {
namespace {

bool globMatch(const char* pattern, const char* name) {
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starP = pattern++;
            starN = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (starP) {
            pattern = starP + 1;
            name = ++starN;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

} // namespace

bool matchesDosPattern(const std::string& pattern, const std::string& name) {
    const std::string p = foldCase(pattern), n = foldCase(name);
    if (p == "*.*" || p == "*") return true;
    if (globMatch(p.c_str(), n.c_str())) return true;
    // A name without an extension has an empty one, which ".*" takes.
    return p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 &&
           n.find('.') == std::string::npos &&
           globMatch(p.substr(0, p.size() - 2).c_str(), n.c_str());
}

} // namespace win::detail
