// Standard output as the target of the editor's writers.
#include "std_output.h"

#include "input_file.h"
#include "options.h"
#include "texts.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace orvtool {

StandardOutput::~StandardOutput() {
    if (!name_.empty()) ::unlink(name_.c_str());
    if (!folder_.empty()) ::rmdir(folder_.c_str());
}

bool StandardOutput::make(const std::string& extension) {
    const char* tmp = std::getenv("TMPDIR");
    // The editor's name buffer holds 127 characters; a longer TMPDIR gives way to /tmp.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvtool-XXXXXX";
    if (pattern.size() + extension.size() + 8 > 127) pattern = "/tmp/orvtool-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        usageError(std::string(textCannotWrite) + ": " + textStandardOutput + ": " +
                   reasonText(errno));
        return false;
    }
    folder_ = buffer.data();
    name_ = folder_ + "/aus" + extension;
    return true;
}

bool StandardOutput::copyOut() const {
    std::FILE* in = std::fopen(name_.c_str(), "rb");
    if (!in) {
        usageError(std::string(textCannotWrite) + ": " + textStandardOutput + ": " +
                   reasonText(errno));
        return false;
    }
    char block[65536];
    std::size_t n;
    bool ok = true;
    while (ok && (n = std::fread(block, 1, sizeof block, in)) > 0)
        ok = std::fwrite(block, 1, n, stdout) == n;
    std::fclose(in);
    // A failed write to standard output is told once, by main, after the last flush.
    return ok;
}

} // namespace orvtool
