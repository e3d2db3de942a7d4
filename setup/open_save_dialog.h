// The open dialog 123 and the save dialog 133: a file name typed or picked from a directory list
// that also moves between directories and drives, the entry kinds to include, and for saving the
// file type and which messages an exported file holds. On acceptance the choices go into
// filePath and the editor state; the dialogs touch no file.
#pragma once

#include "dialog_object.h"

#include <win/types.h>

#include <cstdint>
#include <string>

namespace orvialst {

class OpenSaveDialog final : public DialogObject {
  public:
    // filePath: the main window's shared name buffer, PATH_MAX bytes.
    OpenSaveDialog(int id, char* filePath);
    ~OpenSaveDialog();

    void init() override;
    std::int16_t command(int id, win::HWND control, win::UINT code) override;
    std::int16_t collect() override;

    // The part of name after its last "\" (else its last ":"); when that part is empty, "*" is
    // appended to name and the part is "*".
    static std::string filePart(std::string& name);
    // Where the extension of name's file part begins: its first "."; the end when it has none.
    static std::size_t extensionOf(const std::string& name);

    void showName();
    void selectFileType(int typeRadio); // 125 settings file, 126 MIDI file, 128 SysEx file
    void typeFromName();
    bool listDirectory();

    char* filePath;
    char fileName[101] = {};
    char fileMask[104] = {};

  private:
    bool isSave() const { return dialogId == 133; }
    const char* defaultExtension() const;
    void setFileName(const std::string& name);
    void selectFileType(int typeRadio, bool setRadios, bool keepFolder);
    void selectWholeName();
    void tell(const char* text);
    // Checks the chosen name (the open dialog: that it opens; the save dialog: that its folder
    // exists) and leaves it in filePath with its whole folder; false, told, to stay.
    bool takeChosen(const std::string& chosen);
    // A typed name longer than fileName holds (a whole host path): entered as a folder or taken
    // as the file; 1 to accept.
    std::int16_t takeLongName(const std::string& typed);
    // Leaves the ticked kinds and the save dialog's choices in the editor state; 1.
    std::int16_t acceptChoices();
};

// The open or save dialog DLGFILEPROC serves, from its WM_INITDIALOG until the object goes.
extern OpenSaveDialog* boundFileDialog;

// Runs dialog 123 or 133 modally over parent with editor.filePath; 1 accepted, 2 cancelled.
int runOpenSaveDialog(int id, win::HWND parent);

} // namespace orvialst
