// JACK clients opened with a bound, the one kept between a listing and its port, and the names
// of ours.
#include "midi/jack_clients.h"

#include "bounded_open.h"
#include "midi/port_names.h"
#include "server_memory.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace win::detail::midi {
namespace {

// Kept state; all of it reachable to the very end, so that a thread left behind or a late
// call at exit finds it standing.
struct Clients {
    std::recursive_mutex lock;
    std::condition_variable_any changed;
    jack_client_t* kept = nullptr;
    std::string keptServer;
    std::atomic<bool> keptLost{false};
    std::chrono::steady_clock::time_point keptUntil;
    bool expiring = false; // a thread waits to let the kept client go
    struct InUse {
        jack_client_t* client;
        std::string server;
    };
    std::vector<InUse> inUse;
};

// Made on first use and never destroyed at exit, so that a thread left behind or a late call at
// exit finds it standing; the one piece of state freed before that, by freeJackClients() when
// the library is let go, and made again if the library is used after it (it may stay mapped). So
// it is not a static reference like the rest but a pointer, made and freed under its own lock:
// the first uses may come from RtMidi's threads and the program's at once.
std::mutex stateLock;
Clients* state = nullptr; // under stateLock

Clients& clients() {
    std::lock_guard guard(stateLock);
    if (!state) state = new Clients;
    return *state;
}

bool stateMade() {
    std::lock_guard guard(stateLock);
    return state != nullptr;
}

// Long enough for the open that follows a listing in the same command, short enough that a
// program that only looked keeps nothing it would be charged for.
constexpr std::chrono::milliseconds kKeptAfterListing{1000};

void onKeptShutdown(void*) {
    clients().keptLost = true;
}

void closeKept(Clients& c) {
    if (!c.kept) return;
    if (c.keptLost) {
        abandonClient(c.kept);
    } else {
        jack_client_close(c.kept);
        // With a port's client still open the memory stays mapped, with what the listing read.
        if (!c.inUse.empty()) win::jack::releaseServerMemory();
    }
    c.kept = nullptr;
    c.changed.notify_all();
}

std::mutex abandonedLock;
// Made with the first client abandoned, and then reachable to the very end as the clients are;
// a pointer, as the state above, so that a library with none abandoned leaves nothing behind.
std::vector<jack_client_t*>* abandoned = nullptr; // under abandonedLock

} // namespace

void abandonClient(jack_client_t* client) {
    std::lock_guard guard(abandonedLock);
    if (!abandoned) abandoned = new std::vector<jack_client_t*>;
    abandoned->push_back(client);
}

bool clientsAbandoned() {
    std::lock_guard guard(abandonedLock);
    return abandoned && !abandoned->empty();
}

jack_client_t* listingClient() {
    Clients& c = clients();
    std::lock_guard guard(c.lock);
    const std::string server = win::jack::serverName();
    for (const Clients::InUse& used : c.inUse)
        if (used.server == server) return used.client;
    if (c.kept && (c.keptLost || c.keptServer != server)) closeKept(c);
    if (c.kept) return c.kept;
    c.keptLost = false;
    {
        const win::jack::NoServerMemoryLock unlocked; // given back after the listing anyway
        win::jack::openClient(programName(), &c.kept);
    }
    if (!c.kept) return nullptr;
    c.keptServer = server;
    jack_on_shutdown(c.kept, &onKeptShutdown, nullptr);
    return c.kept;
}

void listingDone() {
    Clients& c = clients();
    std::lock_guard guard(c.lock);
    // A port's client that served the listing keeps running: what the listing read goes now, under
    // the lock, so that the client cannot be let go meanwhile. A kept client's goes with it, or in
    // the open of the port that takes it over, after that open's own look-up reads it again.
    if (!c.kept) {
        win::jack::releaseServerMemory();
        return;
    }
    c.keptUntil = std::chrono::steady_clock::now() + kKeptAfterListing;
    if (c.expiring) return;
    c.expiring = true;
    std::thread([] {
        Clients& c = clients();
        std::unique_lock guard(c.lock);
        // The deadline is copied: the wait reads it after letting go of the lock, while a
        // listing may move it.
        for (auto until = c.keptUntil; c.kept && std::chrono::steady_clock::now() < until;
             until = c.keptUntil)
            c.changed.wait_until(guard, until);
        closeKept(c);
        c.expiring = false;
    }).detach();
}

jack_client_t* takeListingClient() {
    Clients& c = clients();
    std::lock_guard guard(c.lock);
    if (!c.kept || c.keptLost || c.keptServer != win::jack::serverName()) {
        closeKept(c);
        return nullptr;
    }
    jack_client_t* client = c.kept;
    c.kept = nullptr;
    c.changed.notify_all();
    return client;
}

void dropListingClient() {
    if (!stateMade()) return; // also at the library's going, after its bookkeeping was freed
    Clients& c = clients();
    std::unique_lock guard(c.lock, std::try_to_lock);
    if (guard.owns_lock()) closeKept(c);
}

void freeJackClients() {
    std::lock_guard guard(stateLock);
    delete state;
    state = nullptr;
}

bool holdsListingClient() {
    if (!stateMade()) return false;
    Clients& c = clients();
    std::lock_guard guard(c.lock);
    return c.kept != nullptr || c.expiring;
}

void clientInUse(jack_client_t* client) {
    Clients& c = clients();
    std::lock_guard guard(c.lock);
    c.inUse.push_back({client, win::jack::serverName()});
}

void clientFreed(jack_client_t* client) {
    Clients& c = clients();
    std::lock_guard guard(c.lock);
    std::erase_if(c.inUse, [&](const Clients::InUse& used) { return used.client == client; });
}

bool ownJackPort(jack_client_t* lister, const char* name) {
    jack_port_t* port = jack_port_by_name(lister, name);
    if (!port) return false;
    Clients& c = clients();
    std::lock_guard guard(c.lock);
    const std::string server = win::jack::serverName();
    for (const Clients::InUse& used : c.inUse)
        if (used.server == server && jack_port_is_mine(used.client, port) > 0) return true;
    return c.kept && c.keptServer == server && jack_port_is_mine(c.kept, port) > 0;
}

} // namespace win::detail::midi
