// Opening a JACK client with a bound on the wait for the server, for the device tier, the sound
// module and its program.
#pragma once

#include <jack/jack.h>

#include <chrono>
#include <string>

namespace win::jack {

// Long enough for a busy server, short enough that a user does not take the program for hung.
// A server stopping anywhere on the machine deletes JACK's shared database, and libdb then puts
// each client and server that touch it to sleep for 3 s: a server can be silent that long while
// it is fine, so the bound is twice that.
inline constexpr std::chrono::milliseconds answerBound{6000};

enum class JackOpen { Opened, NoServer, NotAnswering };

// jack_client_open(name, JackNoStartServer), but a server that does not answer within the bound
// (stopped, or its metadata database locked by a client that died) counts as not there, with
// one line on standard error the first time. Without the server's socket nothing is opened at
// all; an open that fails at once while the socket is there (the database was rebuilt under
// it) is tried once more. An open still asleep in the database's rebuilding when the bound runs
// out is given the bound once more. The open cannot be
// called off: it stays on a thread of its own, and until it comes back every further open answers
// NotAnswering at once; a client it still gets is closed.
JackOpen openClient(const std::string& name, jack_client_t** client,
                    std::chrono::milliseconds bound = answerBound);

// Whether an open ever outlasted its bound: libjack then stays loaded to the end.
bool openEverStuck();

// Waits up to `bound` for an open left behind to come back; true when none is left. A program
// that ends while one is inside libjack could leave JACK's shared state locked.
bool waitForOpens(std::chrono::milliseconds bound);

// The server a client opens on: $JACK_DEFAULT_SERVER, else "default".
std::string serverName();

} // namespace win::jack
