// Whether a JACK server could be listening, found in the file system without libjack.
#pragma once

#include <string>

namespace win::jack {

// Whether JACK server `server` has its socket in the file system for this user, or whether that
// cannot be told (PipeWire's daemon is listening, whose libjack serves every server name; a
// system whose JACK keeps its sockets elsewhere). false only when no client open could reach the
// server: asking libjack then would only load it and attach JACK's shared database, which may
// cost seconds while another server stops, and fail.
bool serverSocketExists(const std::string& server);

// The same for the server a client of this process opens on ($JACK_DEFAULT_SERVER, else
// "default").
bool serverSocketExists();

} // namespace win::jack
