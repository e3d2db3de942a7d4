// From the names RtMidi gives ports to the names the programs show, and which ports are ours.
#pragma once

#include <string>

namespace win::detail::midi {

enum class PortSystem { Alsa, Jack };

// The port name without what only the transport needs: for ALSA the " client:port" numeric
// address RtMidi appends ("Midi Through:Midi Through Port-0 14:0" gives
// "Midi Through:Midi Through Port-0"); a JACK "client:port" stays as it is.
std::string portLabel(PortSystem system, const std::string& rtmidiName);

// What fits into szPname: at most 31 bytes, cut before a character that would not fit whole.
std::string deviceName(const std::string& label);

// Every client this process opens is named after the program, so a port whose client carries
// that name (JACK adds "-01", "-02" ... to a name already taken) is one of ours: the mapper's
// virtual port or the far end of a connection we hold. Offering those as devices would let a
// program talk to itself.
bool isOwnPort(const std::string& label, const std::string& programName);

// The executable's file name, e.g. "orvialst"; the clients and the mapper's port carry it.
const std::string& programName();

} // namespace win::detail::midi
