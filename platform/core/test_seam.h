// Where a testing library takes a user's place: the boxes, dialogs, menus, cursor and program
// starts it answers, and the MIDI devices it stands in for.
//
// The shipped libraries keep no hook of their own. The seam is an object of the testing library
// (which only tests link), found by its name the first time the platform asks for it; in every
// other process there is none, and the platform shows, waits and starts for real.
#pragma once

#include "win/types.h"

#include <functional>
#include <optional>
#include <string>

namespace win::detail {

struct BoxRequest;
namespace midi {
class RecordingDevices;
}

struct TestSeam {
    // Answers message boxes instead of showing them.
    std::function<int(const BoxRequest&)> boxHook;
    // A modal dialog whose loop has nothing left to do calls it instead of waiting; it drives the
    // dialog or ends it, so a test never waits on a dialog.
    std::function<void(HWND dialog)> modalIdleHook;
    // GetCursorPos gives this point (screen coordinates) instead of the real cursor's.
    std::optional<POINT> cursorOverride;
    // TrackPopupMenu asks it for the command instead of showing the menu (0: dismissed).
    std::function<int(HMENU)> menuHook;
    // WinExec starts nothing and gives what this returns for the command line.
    std::function<UINT(const std::string& cmdLine)> execHook;
    // The device table of the live test back-end, or nullptr.
    midi::RecordingDevices* (*activeFake)() = nullptr;
    // The next so many GlobalAlloc calls give 0.
    int failingGlobalAllocs = 0;
};

// The testing library's seam, or nullptr in a process without it.
TestSeam* testSeam();

} // namespace win::detail

// The name the seam is found by; defined only in the testing library.
extern "C" win::detail::TestSeam orvial_platform_test_seam;
