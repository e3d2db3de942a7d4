// The library's load step: its instance handle, and the tables registered under it.
#include "library.h"
#include "resources/drum_dialog_template.h"
#include "resources/setup_dialogs.h"
#include "resources/strings.h"

#include <win/kernel.h>

namespace kxmidi {

namespace {

// Runs while the library is being loaded: it registers the string table and the dialog
// templates, which are data. The keyboard's pictures and font are made when a keyboard window
// first opens, so loading the library creates nothing of the toolkit.
win::HINSTANCE loadLibrary() {
    const win::HINSTANCE instance = win::moduleInstance("kxmidi");
    registerLibraryStrings(instance);
    registerSetupDialogs(instance);
    registerDrumDialog(instance);
    return instance;
}

} // namespace

const win::HINSTANCE libInstance = loadLibrary();

} // namespace kxmidi
