// How the main window holds an open parameter dialog, and how it gets one: the program's
// dialogs come from makeProgramParamDialog (param_dialog.h), a test's from its own factory. When
// a factory gives nothing, the kind and edit commands leave the window as it is.
#pragma once

#include <win/types.h>

#include <functional>
#include <memory>

namespace orvialst {

// What collecting a parameter dialog gives.
inline constexpr int collectRefused = 0; // refused, already reported or silently waiting
inline constexpr int collectDone = 1;    // editEntry holds the dialog's values
inline constexpr int collectTooManyVoices =
    3; // more than orvgs::voiceTotal voices: the caller says so

class OpenParamDialog {
  public:
    virtual ~OpenParamDialog() = default;
    // The dialog's window, 0 once it has destroyed itself.
    virtual win::HWND window() const = 0;
    // Checks the controls and fills editEntry: collectDone, collectTooManyVoices, anything else
    // refused and already reported.
    virtual int collect() = 0;
};

// Makes the dialog object for a kind 100..105 and creates its modeless dialog with the main
// window as parent; editEntry is ready before the call. nullptr when no dialog can be made.
using ParamDialogFactory =
    std::function<std::unique_ptr<OpenParamDialog>(int kind, win::HWND mainWindow)>;

} // namespace orvialst
