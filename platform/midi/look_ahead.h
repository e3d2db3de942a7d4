// Listing the devices ahead: a program that will look for its device once its window is up has
// the list made on a thread meanwhile, since finding out that there is no sequencer and no JACK
// server is mostly waiting.
#pragma once

namespace win::detail::midi {

// Called by midiOutGetNumDevs under midiLock() before it counts: a listing that has not started
// yet is called off (the caller lists for itself); one that has run left its table behind.
void settleLookAhead();
// Called by midiOutGetNumDevs before it takes midiLock(): while a listing is being made the
// program's windows are drawn, rather than left blank until the list is there.
void awaitLookAhead();
// The listing's thread, once it has given up midiLock(); called without holding it.
void joinLookAhead();
// Whether a listing's thread is still there (running or not yet joined).
bool lookAheadRunning();

} // namespace win::detail::midi
