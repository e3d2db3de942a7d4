// Binding libfluidsynth's functions at first use.
#include "fluid_api.h"

#include <dlfcn.h>

#include <mutex>

namespace orvsynth {

const FluidApi* fluidApi() {
    static FluidApi api;
    static bool bound = false;
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept for the life of the process: fluidsynth's own threads and atexit work may
        // outlive any one module.
        void* library = ::dlopen(fluidLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        bool all = true;
#define ORVSYNTH_FLUID_BIND(name)                                                                  \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, #name));                      \
    all = all && api.name != nullptr;
        ORVSYNTH_FLUID_FUNCTIONS(ORVSYNTH_FLUID_BIND)
#undef ORVSYNTH_FLUID_BIND
        bound = all;
    });
    return bound ? &api : nullptr;
}

} // namespace orvsynth
