// A JACK client's open on a thread of its own, given up on after a bound.
#include "bounded_open.h"

#include "jack_texts.h"
#include "open_state.h"
#include "server_socket.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace win::jack {
namespace {

// Shared, since a thread left behind outlives its caller.
struct PendingOpen {
    std::mutex lock;
    std::condition_variable answered;
    bool done = false;
    bool abandoned = false;
    jack_client_t* client = nullptr;
    std::atomic<pid_t> thread{0}; // the opener's thread id, for a look at where it waits
};

// The platform library's state when this copy sits in one of its modules, else its own: an open
// stuck in one tier makes the other's answer at once, and the line is said once per process.
OpenState& opens() {
    static OpenState* const state = [] {
        OpenState* shared = orvialJackOpenState ? orvialJackOpenState() : nullptr;
        return shared ? shared : new OpenState;
    }();
    return *state;
}

void tellNotAnswering(std::chrono::milliseconds waited) {
    if (opens().told.exchange(true)) return;
    char line[512];
    std::snprintf(line, sizeof line, textNotAnswering, serverName().c_str(),
                  static_cast<int>((waited.count() + 500) / 1000));
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line);
}

// A server stopping anywhere on the machine deletes JACK's shared database; of the clients that
// then race to make it anew, libdb puts each loser to sleep for 3 s inside jack_client_open: a
// select() on no descriptors. An open found in that sleep when its bound runs out lost the race
// once more, and is not a client of a server that does not answer (that one waits on the
// server's socket).
bool sleepingInDatabase(pid_t thread) {
    if (thread <= 0) return false;
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/syscall";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    long number = -1;
    unsigned long descriptors = 1;
    const bool read = std::fscanf(file, "%ld %lx", &number, &descriptors) == 2;
    std::fclose(file);
    if (!read || descriptors != 0) return false;
#ifdef SYS_select
    if (number == SYS_select) return true;
#endif
    return number == SYS_pselect6;
}

// Beyond one more round the database is stuck, not being rebuilt.
constexpr int databaseRounds = 2;

// libjack fails an open at once when the database it attached is deleted under it.
jack_client_t* openOnServer(const std::string& name) {
    jack_client_t* opened = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (opened || !serverSocketExists(serverName())) return opened;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return jack_client_open(name.c_str(), JackNoStartServer, nullptr);
}

} // namespace

std::string serverName() {
    const char* env = std::getenv("JACK_DEFAULT_SERVER");
    return env && *env ? env : "default";
}

JackOpen openClient(const std::string& name, jack_client_t** client,
                    std::chrono::milliseconds bound) {
    *client = nullptr;
    if (opens().stuckOpens > 0) return JackOpen::NotAnswering; // the last one has not come back yet
    if (!serverSocketExists(serverName())) return JackOpen::NoServer;
    const auto waitStart = std::chrono::steady_clock::now();
    auto pending = std::make_shared<PendingOpen>();
    std::thread opener([pending, name] {
        pending->thread = static_cast<pid_t>(::syscall(SYS_gettid));
        jack_client_t* opened = openOnServer(name);
        std::lock_guard guard(pending->lock);
        pending->done = true;
        if (pending->abandoned) {
            if (opened) jack_client_close(opened);
            --opens().stuckOpens;
            return;
        }
        pending->client = opened;
        pending->answered.notify_all();
    });
    std::unique_lock wait(pending->lock);
    const auto answered = [&] { return pending->done; };
    bool done = pending->answered.wait_for(wait, bound, answered);
    for (int round = 1; !done && round < databaseRounds && sleepingInDatabase(pending->thread);
         ++round)
        done = pending->answered.wait_for(wait, bound, answered);
    if (done) {
        wait.unlock();
        opener.join();
        *client = pending->client;
        return *client ? JackOpen::Opened : JackOpen::NoServer;
    }
    pending->abandoned = true;
    ++opens().stuckOpens;
    opens().everStuck = true;
    wait.unlock();
    opener.detach();
    tellNotAnswering(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - waitStart));
    return JackOpen::NotAnswering;
}

bool openEverStuck() {
    return opens().everStuck;
}

bool waitForOpens(std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (opens().stuckOpens > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return opens().stuckOpens == 0;
}

} // namespace win::jack
