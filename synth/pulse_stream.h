// A playback stream of the sound module on a PulseAudio server (PipeWire's too), named after the
// program and the module, with a bound on every wait for the server.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace orvsynth {

class PulseStream {
  public:
    // Fills `frames` samples of each side; called on the stream's own thread, period by period.
    using Render = std::function<void(float* left, float* right, std::size_t frames)>;

    enum class Opened { opened, unavailable, notAnswering };

    // Connects as `application` with a stream called `stream` at `rate` and starts rendering;
    // `lost` is set when the server goes away or refuses a write (nothing plays from then on).
    // unavailable: no libpulse-simple or no server that takes the stream; notAnswering: a server
    // that did not answer within `bound` (the open is left to come back on its own thread, and
    // until it has, every further open answers notAnswering at once).
    static Opened open(const std::string& application, const std::string& stream, int rate,
                       Render render, std::atomic<bool>* lost, std::unique_ptr<PulseStream>& made,
                       std::chrono::milliseconds bound);
    // Stops rendering; a server that no longer takes samples is waited for a moment only.
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    struct Shared;

  private:
    explicit PulseStream(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> shared_;
};

} // namespace orvsynth
