// The JACK clients of the process: each opened with a bound on the wait for the server, at most
// one kept between a listing and the port it is listed for; their ports are the ones the device
// table leaves out.
#pragma once

#include <jack/jack.h>

#include <chrono>
#include <string>
#include <vector>

namespace win::detail::midi {

// Keeps a client whose server went away: libjack (1.9.21) crashes unregistering its ports,
// deactivating it or, once another client of the process was closed, closing it. It gets no
// callback any more; it stays listed so that what it holds is accounted for until exit.
void abandonClient(jack_client_t* client);
// Whether any client was left so: then libjack must stay loaded until the process ends.
bool clientsAbandoned();

// A client to list ports with: the client of a port of ours that is open, or else one kept for
// the listing, opened now when none is kept. nullptr when no server answers. Call
// listingDone() after the listing.
jack_client_t* listingClient();
// The kept client is let go a moment after the last listing unless a port takes it over.
void listingDone();
// The kept client for a port that is being opened (it is then the port's), or nullptr.
jack_client_t* takeListingClient();
// Closes the kept client now (at exit, or before the library goes).
void dropListingClient();
// Whether a client is kept for listing.
bool holdsListingClient();
// Before the library goes, with no client kept, in use or being let go: frees the bookkeeping.
void freeJackClients();

// A port's client while the port is open: listings go through it and its name marks our ports.
void clientInUse(jack_client_t* client);
void clientFreed(jack_client_t* client);
// Whether the port of that whole name, as `lister` sees it, belongs to a client this process has
// open (kept or in use). Told by the port's owner, not by names: PipeWire's JACK gives two
// processes of one program the same client name.
bool ownJackPort(jack_client_t* lister, const char* name);

} // namespace win::detail::midi
