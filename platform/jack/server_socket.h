// Whether a JACK server can be there at all, told from the file system without opening a client.
#pragma once

#include <string>

namespace win::jack {

// Whether the socket of JACK server `server` exists for this user: jackd's in /dev/shm or, when
// the libjack loaded is PipeWire's (which serves every server name), the PipeWire daemon's.
// Without it a client's open can only fail, and it would still first attach JACK's shared
// database, which may cost seconds while another server stops.
bool serverSocketExists(const std::string& server);

} // namespace win::jack
