// Looks at the ALSA sequencer directly, with a client that is opened for each question and
// never shows up as a port.
#include "midi/alsa_subscribers.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

namespace win::detail::midi {
namespace {

class Sequencer {
  public:
    Sequencer() {
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) seq_ = nullptr;
    }
    ~Sequencer() {
        if (seq_) snd_seq_close(seq_);
    }
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;
    snd_seq_t* get() const { return seq_; }

  private:
    snd_seq_t* seq_ = nullptr;
};

} // namespace

std::vector<AlsaAddress> alsaPortsNamed(const std::string& client, const std::string& port) {
    std::vector<AlsaAddress> found;
    Sequencer seq;
    if (!seq.get()) return found;
    snd_seq_client_info_t* ci;
    snd_seq_port_info_t* pi;
    snd_seq_client_info_alloca(&ci);
    snd_seq_port_info_alloca(&pi);
    snd_seq_client_info_set_client(ci, -1);
    while (snd_seq_query_next_client(seq.get(), ci) >= 0) {
        if (client != snd_seq_client_info_get_name(ci)) continue;
        const int c = snd_seq_client_info_get_client(ci);
        snd_seq_port_info_set_client(pi, c);
        snd_seq_port_info_set_port(pi, -1);
        while (snd_seq_query_next_port(seq.get(), pi) >= 0)
            if (port == snd_seq_port_info_get_name(pi))
                found.push_back({c, snd_seq_port_info_get_port(pi)});
    }
    return found;
}

std::optional<bool> alsaHasReaders(AlsaAddress address) {
    if (address.client < 0) return std::nullopt;
    Sequencer seq;
    if (!seq.get()) return std::nullopt;
    snd_seq_query_subscribe_t* query;
    snd_seq_query_subscribe_alloca(&query);
    snd_seq_addr_t root{static_cast<unsigned char>(address.client),
                        static_cast<unsigned char>(address.port)};
    snd_seq_query_subscribe_set_root(query, &root);
    snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_READ);
    snd_seq_query_subscribe_set_index(query, 0);
    return snd_seq_query_port_subscribers(seq.get(), query) >= 0;
}

std::vector<int> alsaClientsOfProcess() {
    std::vector<int> ours;
    Sequencer seq;
    if (!seq.get()) return ours;
    snd_seq_client_info_t* ci;
    snd_seq_client_info_alloca(&ci);
    snd_seq_client_info_set_client(ci, -1);
    const pid_t self = ::getpid();
    while (snd_seq_query_next_client(seq.get(), ci) >= 0)
        if (snd_seq_client_info_get_pid(ci) == self)
            ours.push_back(snd_seq_client_info_get_client(ci));
    return ours;
}

} // namespace win::detail::midi
