// The pause after each System Exclusive message, read from win.ini.
#include "midi/sysex_pause.h"

#include "core/config.h"
#include "core/console_boxes.h"
#include "win/bwcc.h"
#include "win/user.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace win::detail::midi {
namespace {

std::string& pendingBox() {
    static std::string text;
    return text;
}

bool& told() {
    static bool once = false;
    return once;
}

} // namespace

SysexPause sysexPauseOf(const std::string& text) {
    if (text.empty()) return {};
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') return {kDefaultSysexPauseMs, false};
    if (v < 0) return {0, false}; // also a negative overflow
    if (v > kMaxSysexPauseMs || errno == ERANGE) return {kMaxSysexPauseMs, false};
    return {static_cast<int>(v), true};
}

std::chrono::milliseconds configuredSysexPause() {
    const std::string text = configString("midi", "sysexpause", "");
    const SysexPause pause = sysexPauseOf(text);
    if (!pause.usable && !told()) {
        told() = true;
        char message[512];
        std::snprintf(message, sizeof message,
                      "Der Wert sysexpause=%s in %s liegt nicht im Bereich von 0 bis %d ms; es "
                      "gilt eine Pause von %d ms.",
                      text.c_str(), configFilePath().c_str(), kMaxSysexPauseMs, pause.ms);
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message);
        pendingBox() = message;
    }
    return std::chrono::milliseconds(pause.ms);
}

void tellSettingProblems() {
    if (pendingBox().empty()) return;
    const std::string text = std::move(pendingBox());
    pendingBox().clear();
    if (boxesOnConsole()) return; // standard error has it already
    BWCCMessageBox(0, text.c_str(), "Midi-Einstellung", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace win::detail::midi
