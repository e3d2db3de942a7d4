// A MIDI port on a JACK client of our own, wired to the port of another client that is the
// device. Our own client rather than RtMidi's, so that the server going away and the device
// going away are both seen, and a port on a server that has gone is let go without touching it.
#pragma once

#include "byte_ring.h"
#include "midi/input_assembly.h"
#include "win/mmsystem.h"

#include <jack/jack.h>
#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace win::detail::midi {

class JackPort {
  public:
    JackPort() = default;
    ~JackPort() { close(); }
    JackPort(const JackPort&) = delete;
    JackPort& operator=(const JackPort&) = delete;

    // Opens a client named after the program, registers port on it (an output when output) and
    // wires it to peer; with no peer the port stays unwired for others to connect (the mapper).
    // MIDIERR_NODEVICE when no server answers or peer does not exist; MMSYSERR_ALLOCATED when
    // the port cannot be made or wired. An input hands every whole message that arrives to
    // deliver, and the size of each one too long to keep to dropped, on a thread of its own.
    MMRESULT open(const std::string& port, const std::string& peer, bool output,
                  InputAssembly::Deliver deliver = {}, InputAssembly::Dropped dropped = {});
    // Queues one MIDI event for the next process cycle. MIDIERR_NODEVICE once the device is
    // gone (see gone()).
    MMRESULT send(const BYTE* data, std::size_t length);
    // The device is gone: the server shut down, or the wire to the peer the user chose was
    // taken away (with the peer's port or its client, or by someone rewiring it). The port of
    // our own may still exist then, but what it is sent reaches nobody.
    bool gone() const { return serverLost_ || peerLost_; }
    bool serverLost() const { return serverLost_; }
    // Whether anything is wired to our port; nullopt once the server is gone.
    std::optional<bool> connected() const;
    // The same after waiting up to limit for a wire, woken when one is made.
    std::optional<bool> awaitConnected(std::chrono::milliseconds limit);
    // Our port's whole name as other clients see it ("client:port"); empty when not open.
    std::string name() const;
    // The time of one process cycle; zero once the server is gone.
    std::chrono::microseconds cycle() const;
    // Waits until everything sent has been handed to JACK and the cycle that carried it is over,
    // so that taking the port away loses nothing; at most limit, and not at all once gone.
    // Woken by the process thread each cycle rather than by a guess at the cycle's length.
    void waitHandedOn(std::chrono::milliseconds limit);
    // Takes the client away; after the server's shutdown it is only forgotten.
    void close();

  private:
    static int process(jack_nframes_t frames, void* self);
    static int processInput(jack_nframes_t frames, void* self);
    void readInput(InputAssembly::Deliver deliver, InputAssembly::Dropped dropped);
    void stopReader();
    static void onShutdown(void* self);
    static void onConnect(jack_port_id_t a, jack_port_id_t b, int connected, void* self);

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    jack_port_t* peer_ = nullptr;
    std::unique_ptr<win::jack::ByteRing> queue_; // outputs: to the process thread; inputs: from it
    // An input's reader waits on arrived_, which the process thread posts without blocking.
    std::thread reader_;
    sem_t arrived_{};
    bool semaphoreMade_ = false;
    std::atomic<bool> stopReading_{false};
    std::atomic<bool> serverLost_{false};
    // Outputs: the process cycles so far, the last one that carried events, and its signal.
    std::atomic<std::uint64_t> cycles_{0};
    std::atomic<std::uint64_t> lastCarried_{0};
    sem_t cycled_{};
    bool cycledMade_ = false;
    // Told by the notification thread of every wire made or taken away.
    std::mutex wiresLock_;
    std::condition_variable wiresChanged_;
    std::atomic<bool> peerLost_{false};
};

} // namespace win::detail::midi
