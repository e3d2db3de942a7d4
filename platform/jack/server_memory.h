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

// While one of these lives, releaseServerMemory() leaves the memory alone: a real-time client of
// the process runs its cycle on pages of that memory, and a page let go under it would come back
// with a fault inside the period. Made before the client's activation, once the client's own
// look-ups are over and released; waits for a release under way to end. Not on an audio thread.
// The count is this library copy's own: a module that carries a copy of its own does not see it.
class RealTimeHold {
  public:
    RealTimeHold();
    ~RealTimeHold();
    RealTimeHold(const RealTimeHold&) = delete;
    RealTimeHold& operator=(const RealTimeHold&) = delete;
};

// While one stands, a JACK client opened on this thread does not lock the server's memory:
// libjack locks the whole port memory in every client's open where the process may lock that
// much, and releaseServerMemory() gives it back right after, so the locking only costs the time
// to fault in and pin some 100 MB. For the time it stands the thread leaves off its right to lock
// memory beyond the limit (threads it starts, the open's own among them, keep it so), and the
// process's limit is set to what it holds locked and 8 MB more (where the hard limit leaves no
// room for that, as when a SoundFont is locked, the guard does nothing); both come back when the
// last one goes.
class NoServerMemoryLock {
  public:
    NoServerMemoryLock();
    ~NoServerMemoryLock();
    NoServerMemoryLock(const NoServerMemoryLock&) = delete;
    NoServerMemoryLock& operator=(const NoServerMemoryLock&) = delete;

  private:
    bool active_ = false; // stands back when the open could not lock its own pieces without it
    bool capabilityDropped_ = false;
};

} // namespace win::jack
