// Feeds arbitrary bytes to the shell link reader as if they were a ".lnk" file. Whatever they
// hold, it reads only them, and a target it finds is at most 143 characters taken from them.
#include "shell_link.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact copy, so AddressSanitizer catches a read one byte beyond the file.
    unsigned char* exact = static_cast<unsigned char*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(exact, data, size);
    std::string target = "x";
    const bool found = kxdialog::readLinkTarget(exact, size, target);
    if (target.size() > kxdialog::linkTargetMax) std::abort();
    if (target.find('\0') != std::string::npos) std::abort();
    if (!found && !target.empty()) std::abort();
    if (found && !target.empty() && !::memmem(exact, size, target.data(), target.size()))
        std::abort(); // a target that is not in the file came from somewhere else
    std::free(exact);
    return 0;
}
