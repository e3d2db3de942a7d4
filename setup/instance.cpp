// The program's instance, made once with its string table.
#include "instance.h"
#include "resources/strings.h"

#include <win/kernel.h>

namespace orvialst {

win::HINSTANCE programInstance() {
    static const win::HINSTANCE instance = [] {
        const win::HINSTANCE made = win::moduleInstance("orvialst");
        registerSetupStrings(made);
        return made;
    }();
    return instance;
}

} // namespace orvialst
