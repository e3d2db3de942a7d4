// The texts of failures whose reason only the failing device knows.
#include "midi/failure_text.h"

#include <map>
#include <mutex>

namespace win::detail::midi {
namespace {

struct NotedTexts {
    std::mutex lock; // a lock of its own: noted from inside a device's open and read from anywhere
    std::map<MMRESULT, std::string> texts;
};

// Never destroyed: a port let go at exit (by the tiers' exit handlers) may still note its failure.
NotedTexts& noted() {
    static auto& n = *new NotedTexts;
    return n;
}

} // namespace

void noteFailureText(MMRESULT code, const std::string& text) {
    NotedTexts& n = noted();
    std::lock_guard lock(n.lock);
    n.texts[code] = text;
}

std::string notedFailureText(MMRESULT code) {
    NotedTexts& n = noted();
    std::lock_guard lock(n.lock);
    auto it = n.texts.find(code);
    return it == n.texts.end() ? std::string() : it->second;
}

} // namespace win::detail::midi
