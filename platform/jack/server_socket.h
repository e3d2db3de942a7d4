// Whether a JACK server could be listening, found without libjack.
#pragma once

namespace win::jack {

// Whether the server a client of this process would open on ($JACK_DEFAULT_SERVER, else
// "default") has its socket in the file system, or whether that cannot be told (a server of
// PipeWire's, which another libjack reaches through PipeWire's own socket; a system whose JACK
// keeps its sockets elsewhere). false only when no client open could reach a server: then asking
// libjack would only load it, read its metadata database and fail.
bool serverSocketExists();

} // namespace win::jack
