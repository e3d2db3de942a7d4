// Reading an input file whole, in large blocks and within the input limit.
#include "input_file.h"

#include "options.h"
#include "texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvtool {

std::string shownName(const std::string& path) {
    return path == "-" ? textStandardInput : path;
}

std::string reasonText(int error) {
    return error ? std::strerror(error) : textUnknownReason;
}

namespace {

void tooLong(const std::string& path) {
    usageError(shownName(path) + ": " + textInputTooLong);
}

} // namespace

bool readInputFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        usageError(std::string(textCannotOpen) + ": " + path + ": " + reasonText(errno));
        return false;
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    bool ok = true;
    if (known && S_ISDIR(st.st_mode)) {
        usageError(shownName(path) + ": " + reasonText(EISDIR));
        ok = false;
    } else if (known && S_ISREG(st.st_mode) &&
               static_cast<std::uint64_t>(st.st_size) > inputLimit) {
        tooLong(path); // told before a single block is read
        ok = false;
    }
    // The size a regular file states is only a hint: a pipe has none, and a file may grow.
    std::uint8_t buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            usageError(std::string(textCannotRead) + ": " + shownName(path) + ": " +
                       reasonText(errno));
            ok = false;
        } else if (n == 0) {
            break;
        } else if (bytes->size() + static_cast<std::size_t>(n) > inputLimit) {
            tooLong(path);
            ok = false;
        } else {
            bytes->insert(bytes->end(), buffer, buffer + n);
        }
    }
    if (!standardInput) ::close(fd);
    if (!ok) *bytes = {};
    return ok;
}

} // namespace orvtool
