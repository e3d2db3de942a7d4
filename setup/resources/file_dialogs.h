// The templates of the open dialog 123 "Öffnen" and the save dialog 133 "Speichern": a name,
// the current path, a directory list and the kind boxes; the save dialog adds the file type and
// content radio groups below the list.
#pragma once

#include <win/dialog_template.h>

namespace orvialst {

const win::DialogTemplate& openDialogTemplate();
const win::DialogTemplate& saveDialogTemplate();
void registerFileDialogs(win::HINSTANCE instance);

} // namespace orvialst
