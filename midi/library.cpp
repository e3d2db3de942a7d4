#include "library.h"
#include "keyboard_window.h"
#include "resources/drum_dialog_template.h"
#include "resources/setup_dialogs.h"
#include "resources/strings.h"

#include <win/kernel.h>

namespace kxmidi {

namespace {

// Runs while the library is being loaded: the platform below it is initialised by then, and
// nothing in the library asks for a resource before this.
win::HINSTANCE loadLibrary() {
    const win::HINSTANCE instance = win::moduleInstance("kxmidi");
    registerLibraryStrings(instance);
    registerSetupDialogs(instance);
    registerDrumDialog(instance);
    loadKeyboard(instance);
    return instance;
}

} // namespace

const win::HINSTANCE libInstance = loadLibrary();

} // namespace kxmidi
