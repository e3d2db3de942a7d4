// The steps the file and directory dialogs share: the drive check, the drive box, the existence
// test and the texts read from controls.
#pragma once

#include <win/types.h>

#include <string>

namespace kxdialog {

// A current drive whose root cannot be reached gives way to the drive of the Windows directory.
void driveCheck();
// Fills the drive box 905 with the drives and selects the one text names (selectDrive).
void fillDriveBox(win::HWND dialog, const char* text);
// Selects the drive of text ("d:..."), or the current drive when text names none; an entry that
// is not there leaves the selection as it was.
void selectDrive(win::HWND dialog, const char* text);

// The current drive and directory, "c:\daten", "c:\" at the root.
std::string currentDirectory();

enum class Reach { exists, missing, barred };
// The existence test of a name, on its OEM form.
Reach reachOf(const std::string& name);
// Whether the name is an existing directory (existence test and attributes).
bool isDirectory(const std::string& name);
// Whether the directory can be read: its entries listed, the dialogs moved into it.
bool canList(const std::string& name);
// "Verzeichnis existiert nicht !!!" or "Zugriff auf Verzeichnis nicht möglich !!!", and likewise
// for a file, in a box of the dialog.
void reportMissing(win::HWND dialog, Reach reach, bool directory);
// "Zugriff auf Laufwerk nicht möglich !!!": a drive chosen or typed whose root cannot be entered.
void reportDriveBarred(win::HWND dialog);
// Why an entry of the directory list ("name\", "..\") could not be entered.
void reportNotEntered(win::HWND dialog, const std::string& name);

// The path with its drive and without "." and ".." steps or doubled "\": "c:\daten\musik",
// "c:\" at the root; a name without a drive, or without a "\" after it, is taken from that
// drive's current directory.
std::string normalizedPath(const std::string& path);

// The name with each component that exists spelled as the host spells it ("c:\daten\LIED.ORV"
// for c:\Daten\Lied.orv); a component that does not exist keeps the spelling given, and a name
// that several host entries differing only in case could stand for is left as it is.
std::string hostSpelling(const std::string& name);

// The text of a control, at most max bytes.
std::string itemText(win::HWND dialog, int id, std::size_t max);
bool isDriveRoot(const std::string& text); // "x:\"
bool isBareDrive(const std::string& text); // "x:"

} // namespace kxdialog
