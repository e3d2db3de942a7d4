// The layouts of the device set-up's choice dialogs 100 and 101.
#include "resources/setup_dialogs.h"

namespace kxmidi {

void registerSetupDialogs(win::HINSTANCE instance) {
    win::registerDialog(instance, oneListTemplate);
    win::registerDialog(instance, twoListTemplate);
}

} // namespace kxmidi
