// The templates of the file dialog 900 "Datei" and the directory dialog 901 "Verzeichnis".
#pragma once

#include <win/dialog_template.h>

namespace kxdialog {

extern const win::DialogTemplate fileDialogTemplate;
extern const win::DialogTemplate dirDialogTemplate;
void registerFileDialogTemplates(win::HINSTANCE instance);

} // namespace kxdialog
