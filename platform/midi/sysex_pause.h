// The pause after each System Exclusive message sent live: [midi] sysexpause in win.ini, in
// milliseconds, kept within 0..kMaxSysexPauseMs so that a mistyped value cannot stall a send.
#pragma once

#include <chrono>
#include <string>

namespace win::detail::midi {

constexpr int kDefaultSysexPauseMs = 40;
constexpr int kMaxSysexPauseMs = 1000;

struct SysexPause {
    int ms = kDefaultSysexPauseMs;
    bool usable = true; // false: the text was no number within the range, ms is what applies
};

// The pause for the text of the setting; an empty text is the default.
SysexPause sysexPauseOf(const std::string& text);

// The configured pause. A value that is not usable is told once per run: on standard error at
// once, and in a box at the next tellSettingProblems().
std::chrono::milliseconds configuredSysexPause();

// Shows the box about the setting, if one is due; called outside the MIDI lock, since the box
// runs a message loop of its own.
void tellSettingProblems();

} // namespace win::detail::midi
