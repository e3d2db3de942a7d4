// A JACK client of the tests' own that takes in MIDI the way a sound module would: one MIDI input
// port, every event kept in arrival order.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace orvtest {

class JackCapture {
  public:
    // Registers "<client>:<port>" on the server in JACK_DEFAULT_SERVER; never starts one.
    explicit JackCapture(const std::string& client = "orvcapture", const std::string& port = "in");
    ~JackCapture();
    JackCapture(const JackCapture&) = delete;
    JackCapture& operator=(const JackCapture&) = delete;

    bool running() const { return client_ != nullptr; }
    std::string portName() const; // "orvcapture:in"

    // Each MIDI event as it arrived.
    std::vector<std::vector<std::uint8_t>> events() const;
    // All bytes of all events, in order.
    std::vector<std::uint8_t> bytes() const;
    // Waits until at least count bytes arrived or the time is up; true if they did.
    bool waitForBytes(std::size_t count, std::chrono::milliseconds timeout) const;
    void clear();

    // Every port of the server whose name matches, e.g. all MIDI outputs.
    std::vector<std::string> ports(bool midiOnly, bool outputsOnly) const;
    // Connects a port of anyone's to ours; true on success.
    bool connectFrom(const std::string& source);
    // Takes such a wire away again, as a patchbay would; true on success.
    bool disconnectFrom(const std::string& source);
    // The ports connected to a port of anyone's.
    std::vector<std::string> connections(const std::string& port) const;
    // Whether the server has a client of that name, with ports or without.
    bool hasClient(const std::string& name) const;

  private:
    static int process(std::uint32_t frames, void* self);
    static void onShutdown(void* self);

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    std::atomic<bool> serverGone_{false};
    mutable std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> events_;
};

// A JACK client with one MIDI output port: something for an input device to open, which sends
// only what it is given.
class JackSource {
  public:
    explicit JackSource(const std::string& client = "orvsource", const std::string& port = "out");
    ~JackSource();
    JackSource(const JackSource&) = delete;
    JackSource& operator=(const JackSource&) = delete;

    bool running() const { return client_ != nullptr; }
    std::string portName() const;
    // Each message goes out as one event in the next process cycle, in the order given.
    void send(const std::vector<std::uint8_t>& message);
    // Waits until everything given to send went out; true if it did in time.
    bool waitUntilSent(std::chrono::milliseconds timeout) const;

  private:
    static int process(std::uint32_t frames, void* self);

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> pending_;
};

} // namespace orvtest
