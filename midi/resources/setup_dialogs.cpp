#include "resources/setup_dialogs.h"

namespace kxmidi {

void registerSetupDialogs(win::HINSTANCE instance) {
    win::registerDialog(instance, oneListTemplate);
    win::registerDialog(instance, twoListTemplate);
}

} // namespace kxmidi
