// Finds the testing library's seam, once, by name.
#include "core/test_seam.h"

#include <dlfcn.h>

namespace win::detail {

TestSeam* testSeam() {
    static TestSeam* const seam =
        static_cast<TestSeam*>(dlsym(RTLD_DEFAULT, "orvial_platform_test_seam"));
    return seam;
}

} // namespace win::detail
