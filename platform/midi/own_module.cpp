// Finding a module of the product's own beside this library.
#include "midi/own_module.h"

#include <dlfcn.h>

#include <string>

namespace win::detail::midi {
namespace {

// The modules have no SONAME, being no libraries anyone links: they lie in a folder of the
// product's own below this library's, never among the system's libraries.
constexpr const char* moduleFolder = ORVIAL_MODULE_FOLDER;

} // namespace

void* openOwnModule(const char* fileName) {
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&openOwnModule), &self) && self.dli_fname) {
        std::string path(self.dli_fname);
        const auto slash = path.rfind('/');
        if (slash != std::string::npos) {
            path = path.substr(0, slash + 1) + moduleFolder + "/" + fileName;
            if (void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL)) return module;
        }
    }
    return ::dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
}

} // namespace win::detail::midi
