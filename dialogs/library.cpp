// The library's instance handle, under which its resources are registered.
#include "library.h"
#include "resources/file_dialog_templates.h"
#include "resources/info_icon.h"
#include "resources/launcher_strings.h"

#include <win/kernel.h>

namespace kxdialog {

win::HINSTANCE libInstance() {
    static const win::HINSTANCE instance = [] {
        const win::HINSTANCE h = win::moduleInstance("kxdialog");
        registerInfoIcon(h);
        registerFileDialogTemplates(h);
        registerLauncherStrings(h);
        return h;
    }();
    return instance;
}

} // namespace kxdialog
