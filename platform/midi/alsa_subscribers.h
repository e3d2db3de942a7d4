// What RtMidi does not tell about an ALSA sequencer port of ours: where it is and who listens.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace win::detail::midi {

struct AlsaAddress {
    int client = -1;
    int port = -1;
    bool operator==(const AlsaAddress&) const = default;
};

// Every port called port of a client called client; empty when no sequencer answers.
std::vector<AlsaAddress> alsaPortsNamed(const std::string& client, const std::string& port);

// Whether anyone reads from the port; nullopt when no sequencer answers.
std::optional<bool> alsaHasReaders(AlsaAddress address);

// The sequencer clients this process has open (RtMidi's clients and ports of ours).
std::vector<int> alsaClientsOfProcess();

} // namespace win::detail::midi
