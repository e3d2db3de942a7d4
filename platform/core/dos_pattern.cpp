// Matching host names against DOS wildcards.
#include "core/dos_pattern.h"

#include "core/text_fold.h"

#include <algorithm>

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

bool matchesOne(const std::string& p, const std::string& n) {
    if (p == "*.*" || p == "*") return true;
    if (globMatch(p.c_str(), n.c_str())) return true;
    // A name without an extension has an empty one, which ".*" takes.
    return p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 &&
           n.find('.') == std::string::npos &&
           globMatch(p.substr(0, p.size() - 2).c_str(), n.c_str());
}

} // namespace

bool matchesDosPattern(const std::string& pattern, const std::string& name) {
    const std::string p = foldCase(pattern), n = foldCase(name);
    std::size_t from = 0;
    while (from <= p.size()) {
        const std::size_t end = std::min(p.find(';', from), p.size());
        if (end > from && matchesOne(p.substr(from, end - from), n)) return true;
        from = end + 1;
    }
    return false;
}

} // namespace win::detail
