// The library's instance handle, under which its resources are registered.
#include <win/kernel.h>

namespace kxdialog {

win::HINSTANCE libInstance() {
    static const win::HINSTANCE instance = win::moduleInstance("kxdialog");
    return instance;
}

} // namespace kxdialog
