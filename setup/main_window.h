// The setup editor's main window: the entry list, the command buttons and every command.
#pragma once

#include "file_commands.h"

#include <kxmidi/midi_setup.h>

#include <win/types.h>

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

// The open and save dialogs the commands 123 and 133 run; tests may hand in their own.
extern FileDialog openFileDialog;
extern FileDialog saveFileDialog;
// The program's own: the modal dialogs 123 "Öffnen" and 133 "Speichern" over the main window.
bool programOpenFileDialog();
bool programSaveFileDialog();

// Puts a parameter dialog where the layout wants it: over the list, with only its fields
// showing, in the large layout; beside the narrow window, whole, in the small one.
void placeParamDialog(win::HWND dialog);
