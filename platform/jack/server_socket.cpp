// Looking for a JACK server's socket before any client is opened.
#include "server_socket.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace win::jack {
namespace {

bool isSocket(const std::string& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 && S_ISSOCK(s.st_mode);
}

// PipeWire serves JACK clients through its own socket when its libjack is the one loaded.
bool pipewireListening() {
    const char* dir = std::getenv("PIPEWIRE_RUNTIME_DIR");
    if (!dir || !*dir) dir = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = dir && *dir ? dir : "/run/user/" + std::to_string(::getuid());
    const char* remote = std::getenv("PIPEWIRE_REMOTE");
    const std::string name = remote && *remote ? remote : "pipewire-0";
    // A remote given as a whole path is taken as it is.
    return isSocket(name.front() == '/' ? name : folder + "/" + name);
}

} // namespace

bool serverSocketExists(const std::string& server) {
#if defined(__linux__)
    // A name the server would rewrite before making its socket: left to libjack.
    if (server.find_first_of("/\\") != std::string::npos) return true;
    const std::string uid = std::to_string(::getuid());
    // jackd 1.9 listens on /dev/shm/jack_<server>_<uid>_0, or without the user's id when it
    // serves every user ("promiscuous"); JACK 1 on /dev/shm/jack-<uid>/<server>/jack_0.
    return isSocket("/dev/shm/jack_" + server + "_" + uid + "_0") ||
           isSocket("/dev/shm/jack_" + server + "_0") ||
           isSocket("/dev/shm/jack-" + uid + "/" + server + "/jack_0") || pipewireListening();
#else
    (void)server;
    return true; // where the sockets lie is not known here: libjack is asked
#endif
}

bool serverSocketExists() {
    const char* env = std::getenv("JACK_DEFAULT_SERVER");
    return serverSocketExists(env && *env ? env : "default");
}

} // namespace win::jack
