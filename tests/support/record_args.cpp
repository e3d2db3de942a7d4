// A program for launcher tests: writes what it was started with into the file named by
// ORVIAL_RECORD_FILE, one "key=value" line each, and renames it into place when complete.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* file = std::getenv("ORVIAL_RECORD_FILE");
    if (!file) return 2;
    const std::string partial = std::string(file) + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "w");
    if (!out) return 3;
    for (int i = 0; i < argc; ++i)
        std::fprintf(out, "arg=%s\n", argv[i]);
    char in[4096] = {};
    const ssize_t n = ::readlink("/proc/self/fd/0", in, sizeof in - 1);
    std::fprintf(out, "stdin=%s\n", n > 0 ? in : "");
    // The descriptors it was given, so a test sees what leaked from the caller.
    std::string fds;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.' || std::atoi(e->d_name) == ::dirfd(d)) continue;
            if (std::atoi(e->d_name) == ::fileno(out)) continue;
            fds += (fds.empty() ? "" : ",") + std::string(e->d_name);
        }
        ::closedir(d);
    }
    std::fprintf(out, "fds=%s\n", fds.c_str());
    std::fprintf(out, "pid=%d\nsid=%d\n", static_cast<int>(::getpid()),
                 static_cast<int>(::getsid(0)));
    std::fclose(out);
    return std::rename(partial.c_str(), file) == 0 ? 0 : 4;
}
