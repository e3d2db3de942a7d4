// The template of the window that shows how far the asking of the device has come, with its
// button to stop it.
#pragma once

#include <win/dialog_template.h>

namespace orvialst {

inline constexpr int idFetchProgressText = 110; // "Frage das Gerät ... (n von m)"

const win::DialogTemplate& fetchDialogTemplate();
void registerFetchDialog(win::HINSTANCE instance);

} // namespace orvialst
