// The dialog templates and control ids of the library's file and directory dialogs.
#pragma once

namespace kxdialog {

constexpr int fileDialogId = 900;
constexpr int dirDialogId = 901;

constexpr int idName = 900;   // name field
constexpr int idTypes = 901;  // type box
constexpr int idPath = 902;   // path display
constexpr int idFiles = 903;  // file list
constexpr int idDirs = 904;   // directory list
constexpr int idDrives = 905; // drive box
constexpr int idDriveFrame = 906;

} // namespace kxdialog
