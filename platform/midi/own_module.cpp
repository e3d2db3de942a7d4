// Finding a module of the product's own beside this library.
#include "midi/own_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace win::detail::midi {
namespace {

// The modules have no SONAME, being no libraries anyone links: they lie in a folder of the
// product's own below this library's, never among the system's libraries.
constexpr const char* moduleFolder = ORVIAL_MODULE_FOLDER;

// The module's path in the folder below this library's; empty when this library's is not known.
std::string pathInFolder(const char* fileName) {
    Dl_info self{};
    if (!::dladdr(reinterpret_cast<void*>(&pathInFolder), &self) || !self.dli_fname) return {};
    const std::string library(self.dli_fname);
    const auto slash = library.rfind('/');
    if (slash == std::string::npos) return {};
    return library.substr(0, slash + 1) + moduleFolder + "/" + fileName;
}

} // namespace

void* openOwnModule(const char* fileName) {
    const std::string path = pathInFolder(fileName);
    if (!path.empty())
        if (void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL)) return module;
    return ::dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
}

bool ownModuleInFolder(const char* fileName) {
    const std::string path = pathInFolder(fileName);
    return !path.empty() && ::access(path.c_str(), R_OK) == 0;
}

MidiDevices* moduleDevices(void* handle, const char* entryName) {
    if (!handle) return nullptr;
    auto entry = reinterpret_cast<DevicesEntry>(::dlsym(handle, entryName));
    return entry ? entry() : nullptr;
}

} // namespace win::detail::midi
