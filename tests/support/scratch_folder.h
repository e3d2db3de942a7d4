// A folder of the test program's own for what a test writes only to see that it can be written
// (a screenshot nobody asked to look at): made under $TMPDIR on first use and removed, with all
// it holds, when the program ends. A fixed name in /tmp would be another user's file, or another
// run's.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace orvtest {

// Empty when no folder could be made (then every write into it fails, as the test should).
inline const std::string& scratchFolder() {
    struct Folder {
        std::string path;
        Folder() {
            std::error_code error;
            std::string pattern =
                (std::filesystem::temp_directory_path(error) / "orvial-test-XXXXXX").string();
            if (!error && ::mkdtemp(pattern.data())) path = pattern;
        }
        ~Folder() {
            std::error_code error;
            if (!path.empty()) std::filesystem::remove_all(path, error);
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
    };
    static const Folder folder;
    return folder.path;
}

// Where a test's screenshots go: $ORVIAL_SCREENSHOT_DIR when it is set, to be looked at, else
// the scratch folder.
inline std::string screenshotFolder() {
    const char* dir = std::getenv("ORVIAL_SCREENSHOT_DIR");
    return dir && *dir ? std::string(dir) : scratchFolder();
}

} // namespace orvtest
