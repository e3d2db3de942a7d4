// Command and control ids of the setup editor. The entry kinds 100..105 (setting_entry.h) are
// at once the commands that create an entry of that kind.
#pragma once

namespace orvialst {

inline constexpr int idListBox = 300;

inline constexpr int cmdEditEntry = 120;
inline constexpr int cmdSendEntry = 121;
inline constexpr int cmdSendChannels = 122;
inline constexpr int cmdOpenFile = 123;
inline constexpr int cmdNewList = 124;
inline constexpr int cmdMidiSetup = 125;
inline constexpr int cmdKeyboard = 126;
inline constexpr int cmdFetchFromDevice = 127; // "Vom Gerät holen"
inline constexpr int cmdDeleteEntry = 130;
inline constexpr int cmdSendAll = 131;
inline constexpr int cmdSendDrums = 132;
inline constexpr int cmdSaveFile = 133;
inline constexpr int cmdQuit = 134;
inline constexpr int cmdInfo = 135;
inline constexpr int cmdToggleLayout = 136;
inline constexpr int cmdToggleLayoutSmall = 137; // the same command, from the small layout
inline constexpr int cmdStoreEntry = 140;
inline constexpr int cmdBackToList = 141;
inline constexpr int cmdFromDialog = 142; // lParam 0 closed, 1 store and closed, 2 store
inline constexpr int cmdMenu = 143;

// The keyboard window's command that tells it the editor's open dialog (0: none, or not the drum
// dialog).
inline constexpr int keyCmdDrumDialog = 100;

// The open and save dialogs' templates.
inline constexpr int dlgOpenFile = 123;
inline constexpr int dlgSaveFile = 133;
// The progress window of fetching from the device.
inline constexpr int dlgFetchProgress = 127;

} // namespace orvialst
