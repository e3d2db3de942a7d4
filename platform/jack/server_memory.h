// What a JACK client of ours keeps resident of the server's shared memory.
#pragma once

namespace win::jack {

// libjack maps the server's whole port memory into every client (some 105 MB on a default
// server), locks it where the process may lock memory, and a listing of the ports reads through
// all of it; either way those pages count as this process's resident memory for as long as a
// client is open. A client of ours touches only its own ports' few pages. This unlocks that
// memory and lets its pages go from this process: they stay the server's, and a page touched
// again comes back with a minor fault.
//
// Call it while a client of the caller's own is open, once a look-up of ports is over (a listing,
// finding a port by its name): libjack keeps the memory mapped while any client is open, so it
// cannot be taken away while this runs.
void releaseServerMemory();

} // namespace win::jack
