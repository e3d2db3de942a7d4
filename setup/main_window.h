// The setup editor's main window: the entry list, the command buttons and every command.
#pragma once

#include "file_commands.h"
#include "param_dialog_seam.h"

#include <kxmidi/midi_setup.h>

#include <win/types.h>

namespace orvialst {

// What the main window calls to open its dialogs: the program's own, or a test's stand-ins.
struct MainWindowServices {
    ParamDialogFactory makeParamDialog; // the kind and edit commands
    FileDialog openFileDialog;          // command 123
    FileDialog saveFileDialog;          // command 133
};

// The program's own: its parameter dialogs, and the modal dialogs 123 "Öffnen" and
// 133 "Speichern" over the main window.
MainWindowServices programServices();
// The services the main window uses; a test hands in its own here, before or after the window
// is made. createMainWindow leaves them as they are.
MainWindowServices& mainWindowServices();

// Registers the class "OrvialSet" (once per run) and creates the main window with its list box,
// buttons and list font, shows it, looks up the card and sets the start state; 0 when the window
// cannot be made.
win::HWND createMainWindow(win::HINSTANCE instance, int cmdShow);
// The main window's procedure.
win::LRESULT mainWindowProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam);

// The handle of a button of the main window, 0 for an id that is not one of them.
win::HWND mainButton(int id);
// The keyboard window while it is open, else 0.
win::HWND keyboardWindow();
// The device record the main window hands to KXMIDI.
midiSetup_tag& mainMidiSetup();

} // namespace orvialst
