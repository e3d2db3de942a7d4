// Opening a JACK client with a bound on the wait for the server, for the device tier, the sound
// module and its program.
#pragma once

#include <jack/jack.h>

#include <chrono>
#include <string>

namespace win::jack {

// Long enough for a busy server, short enough that a user does not take the program for hung.
inline constexpr std::chrono::milliseconds answerBound{3000};

enum class JackOpen { Opened, NoServer, NotAnswering };

// jack_client_open(name, JackNoStartServer), but a server that does not answer within the bound
// (stopped, or its metadata database locked by a client that died) counts as not there, with
// one line on standard error the first time. Without the server's socket nothing is opened at
// all. An open caught in the rebuilding of JACK's shared database, after a server stopped
// elsewhere on the machine, is given the bound again (a few times at most). The open cannot be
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
