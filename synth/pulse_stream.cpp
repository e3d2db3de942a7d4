// The module's PulseAudio stream on libpulse-simple, bound at first use like libfluidsynth:
// fluidsynth's own driver names every stream "FluidSynth" and waits on a frozen server for ever.
#include "pulse_stream.h"

#include <pulse/simple.h>

#include <dlfcn.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace orvsynth {
namespace {

struct PulseApi {
    decltype(&pa_simple_new) simpleNew = nullptr;
    decltype(&pa_simple_write) simpleWrite = nullptr;
    decltype(&pa_simple_free) simpleFree = nullptr;
};

const PulseApi* pulseApi() {
    static PulseApi api;
    static bool bound = false;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = ::dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return; // kept for the life of the process, as its threads may be
        api.simpleNew =
            reinterpret_cast<decltype(api.simpleNew)>(::dlsym(library, "pa_simple_new"));
        api.simpleWrite =
            reinterpret_cast<decltype(api.simpleWrite)>(::dlsym(library, "pa_simple_write"));
        api.simpleFree =
            reinterpret_cast<decltype(api.simpleFree)>(::dlsym(library, "pa_simple_free"));
        bound = api.simpleNew && api.simpleWrite && api.simpleFree;
    });
    return bound ? &api : nullptr;
}

constexpr std::size_t periodFrames = 256;
// How long a stop waits for a write the server does not take.
constexpr std::chrono::milliseconds stopBound{1000};

std::atomic<int> stuckOpens{0};

} // namespace

// What the stream's threads share with it; a thread left behind keeps it alive.
struct PulseStream::Shared {
    std::mutex lock;
    std::condition_variable changed;
    bool opened = false; // pa_simple_new came back
    bool abandoned = false;
    bool ended = false; // the render thread has left its loop
    std::atomic<bool> stop{false};
    std::atomic<bool>* lost = nullptr; // the owner's, while it is not abandoned
    pa_simple* stream = nullptr;
    Render render;
    std::thread player;
};

PulseStream::PulseStream(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

PulseStream::Opened PulseStream::open(const std::string& application, const std::string& stream,
                                      int rate, Render render, std::atomic<bool>* lost,
                                      std::unique_ptr<PulseStream>& made,
                                      std::chrono::milliseconds bound) {
    made.reset();
    const PulseApi* pa = pulseApi();
    if (!pa) return Opened::unavailable;
    if (stuckOpens > 0) return Opened::notAnswering;
    // Music, for the server's policy (ducking, routing, the volume it restores); libpulse takes
    // the client's properties from the environment, as fluidsynth's driver set it too. A role
    // the user set is kept.
    static std::once_flag role;
    std::call_once(role, [] { ::setenv("PULSE_PROP_media.role", "music", 0); });
    auto shared = std::make_shared<Shared>();
    shared->render = std::move(render);
    shared->lost = lost;
    std::thread([shared, pa, application, stream, rate] {
        pa_sample_spec spec{};
        spec.format = PA_SAMPLE_FLOAT32LE;
        spec.channels = 2;
        spec.rate = static_cast<std::uint32_t>(rate);
        // About four periods on the server: short enough to play along, long enough not to break.
        pa_buffer_attr buffer{};
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        buffer.tlength = static_cast<std::uint32_t>(4 * periodFrames * 2 * sizeof(float));
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = static_cast<std::uint32_t>(periodFrames * 2 * sizeof(float));
        buffer.fragsize = static_cast<std::uint32_t>(-1);
        pa_simple* s = pa->simpleNew(nullptr, application.c_str(), PA_STREAM_PLAYBACK, nullptr,
                                     stream.c_str(), &spec, nullptr, &buffer, nullptr);
        std::lock_guard guard(shared->lock);
        shared->opened = true;
        if (shared->abandoned) {
            if (s) pa->simpleFree(s);
            --stuckOpens;
            return;
        }
        shared->stream = s;
        shared->changed.notify_all();
    }).detach();
    {
        std::unique_lock wait(shared->lock);
        if (!shared->changed.wait_for(wait, bound, [&] { return shared->opened; })) {
            shared->abandoned = true;
            ++stuckOpens;
            return Opened::notAnswering;
        }
        if (!shared->stream) return Opened::unavailable;
    }
    shared->player = std::thread([shared, pa] {
        std::vector<float> left(periodFrames), right(periodFrames), both(2 * periodFrames);
        bool failed = false;
        while (!shared->stop) {
            shared->render(left.data(), right.data(), periodFrames);
            for (std::size_t i = 0; i < periodFrames; ++i) {
                both[2 * i] = left[i];
                both[2 * i + 1] = right[i];
            }
            // Blocks until the server has room: the server's clock paces the module.
            if (pa->simpleWrite(shared->stream, both.data(), both.size() * sizeof(float), nullptr) <
                0) {
                failed = true;
                break;
            }
        }
        std::lock_guard guard(shared->lock);
        shared->ended = true;
        const bool abandoned = shared->abandoned;
        if (failed && !abandoned && shared->lost) *shared->lost = true;
        shared->changed.notify_all();
        if (abandoned) pa->simpleFree(shared->stream); // nobody else will
    });
    made.reset(new PulseStream(shared));
    return Opened::opened;
}

PulseStream::~PulseStream() {
    Shared& s = *shared_;
    s.stop = true;
    std::unique_lock wait(s.lock);
    if (s.changed.wait_for(wait, stopBound, [&] { return s.ended; })) {
        wait.unlock();
        s.player.join();
        pulseApi()->simpleFree(s.stream);
        return;
    }
    // A frozen server holds the write: the thread ends when it comes back, and renders no more.
    s.abandoned = true;
    wait.unlock();
    s.player.detach();
}

} // namespace orvsynth
