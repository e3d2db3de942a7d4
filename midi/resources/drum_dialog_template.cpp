// Registers the drum set-up dialog's template and the drum instruments' names, string id = note.
#include "resources/drum_dialog_template.h"

#include <win/kernel.h>

#include <iterator>

namespace kxmidi {

void registerDrumDialog(win::HINSTANCE instance) {
    win::registerDialog(instance, drumTemplate);
    win::registerStrings(instance, drumNames, std::size(drumNames));
}

} // namespace kxmidi
