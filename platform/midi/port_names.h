// From the names RtMidi gives ports to the names the programs show, and which ports are ours.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace win::detail::midi {

enum class PortSystem { Alsa, Jack };

// The port name without what only the transport needs: for ALSA the " client:port" numeric
// address RtMidi appends ("Midi Through:Midi Through Port-0 14:0" gives
// "Midi Through:Midi Through Port-0"); a JACK "client:port" stays as it is.
std::string portLabel(PortSystem system, const std::string& rtmidiName);

// What fits into szPname: at most 31 bytes, cut before a character that would not fit whole.
std::string deviceName(const std::string& label);

// The sequencer client number in an ALSA port name as RtMidi gives it ("... 14:0" gives 14).
std::optional<int> alsaClientNumber(const std::string& rtmidiName);

// The executable's file name, e.g. "orvialst"; the clients and the mapper's port carry it.
const std::string& programName();

} // namespace win::detail::midi
