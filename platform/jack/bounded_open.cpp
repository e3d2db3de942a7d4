// A JACK client's open on a thread of its own, given up on after a bound.
#include "bounded_open.h"

#include "jack_texts.h"
#include "open_state.h"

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

void tellNotAnswering(std::chrono::milliseconds bound) {
    if (opens().told.exchange(true)) return;
    char line[512];
    std::snprintf(line, sizeof line, textNotAnswering, serverName().c_str(),
                  static_cast<int>((bound.count() + 999) / 1000));
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line);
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
    auto pending = std::make_shared<PendingOpen>();
    std::thread opener([pending, name] {
        jack_client_t* opened = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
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
    if (pending->answered.wait_for(wait, bound, [&] { return pending->done; })) {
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
    tellNotAnswering(bound);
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
