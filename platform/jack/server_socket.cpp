// Finding a JACK server's socket in the file system.
#include "server_socket.h"

#include <dlfcn.h>
#include <glob.h>
#include <jack/jack.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace win::jack {
namespace {

// libjack keeps its sockets, shared memory and database here on Linux.
constexpr const char* jackFolder = "/dev/shm";

bool isSocket(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::string uid() {
    return std::to_string(::getuid());
}

bool jackdSocketExists(const std::string& server) {
    // A promiscuous server is shared by several users, so its socket may carry another's id.
    if (std::getenv("JACK_PROMISCUOUS_SERVER")) {
        const std::string pattern = std::string(jackFolder) + "/jack_" + server + "_*_0";
        glob_t found{};
        const bool any = ::glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found) == 0;
        bool socket = false;
        for (size_t i = 0; any && i < found.gl_pathc && !socket; ++i)
            socket = isSocket(found.gl_pathv[i]);
        ::globfree(&found);
        return socket;
    }
    return isSocket(std::string(jackFolder) + "/jack_" + server + "_" + uid() + "_0");
}

bool pipewireSocketExists() {
    std::string folder;
    if (const char* dir = std::getenv("PIPEWIRE_RUNTIME_DIR"); dir && *dir)
        folder = dir;
    else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        folder = runtime;
    else
        folder = "/run/user/" + uid();
    const char* remote = std::getenv("PIPEWIRE_REMOTE");
    const std::string name = remote && *remote ? remote : "pipewire-0";
    return isSocket(name.front() == '/' ? name : folder + "/" + name);
}

// PipeWire's libjack (through pw-jack, or put in jackd's place) talks to the PipeWire daemon.
bool pipewireLibjack() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&jack_client_open), &info) == 0 || !info.dli_fname)
        return false;
    return std::string(info.dli_fname).find("pipewire") != std::string::npos;
}

} // namespace

bool serverSocketExists(const std::string& server) {
    static const bool pipewire = pipewireLibjack();
    return pipewire ? pipewireSocketExists() : jackdSocketExists(server);
}

} // namespace win::jack
