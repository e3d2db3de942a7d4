// The audio: fluidsynth's channels mixed with each part's pan, the echo and the master volume.
#include "engine_shared.h"

#include <cstring>

namespace orvsynth {

namespace {

// One channel's dry output into the mix with its part's balance, and its mono sum into the
// echo's send. The pointers never overlap: telling the compiler lets it take several frames at
// once.
void mixChannel(const float* __restrict l, const float* __restrict r, float gl, float gr,
                float* __restrict left, float* __restrict right, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        left[i] += gl * l[i];
        right[i] += gr * r[i];
    }
}

void sendChannel(const float* __restrict l, const float* __restrict r, float s,
                 float* __restrict send, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        send[i] += s * 0.5f * (l[i] + r[i]);
}

void addWet(const float* __restrict a, const float* __restrict b, float* __restrict out,
            std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

void scale(float* __restrict out, float gain, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] *= gain;
}

} // namespace

void Engine::render(float* left, float* right, std::size_t frames) {
    const int type = heardReverb().type;
    const bool echo = type == echoType || type == balancedEchoType;
    // Master volume 0..127 as a linear gain, master pan as a balance of the whole output.
    const float balance = (masterPan_ - 64) / 63.0f;
    const float volume = masterVolume_ / 127.0f;
    const float masterLeft = volume * std::min(1.0f, 1.0f - balance);
    const float masterRight = volume * std::min(1.0f, 1.0f + balance);
    while (frames > 0) {
        const std::size_t n = std::min(frames, chunk);
        // fluidsynth adds into what it is given: as many frames as this call renders are cleared,
        // one buffer after the other, so a short call between two events clears little.
        float* base = buffers_.data();
        std::memset(base, 0, (outputs + effects + (echo ? 1 : 0)) * n * sizeof(float));
        float* out[outputs];
        for (int i = 0; i < outputs; ++i)
            out[i] = base + i * n;
        float* fx[effects];
        for (int i = 0; i < effects; ++i)
            fx[i] = base + (outputs + i) * n;
        float* send = base + (outputs + effects) * n;
        fl->fluid_synth_process(synth_, static_cast<int>(n), effects, fx, outputs, out);
        addWet(fx[0], fx[2], left, n);
        addWet(fx[1], fx[3], right, n);
        for (int g = 0; g < audioGroups; ++g) {
            const int p = groupOwner_[g];
            if (p < 0) continue;
            const float* l = out[2 * g];
            const float* r = out[2 * g + 1];
            // Pan 0..127 as a balance: the centre leaves both sides, 0 only the left.
            const int pan = parts_[p].pan;
            const float x = std::max(-1.0f, (pan - 64) / 63.0f); // 0 and 1 are both left only
            const float gl = std::min(1.0f, 1.0f - x), gr = std::min(1.0f, 1.0f + x);
            mixChannel(l, r, gl, gr, left, right, n);
            if (echo) sendChannel(l, r, parts_[p].reverbSend / 127.0f, send, n);
        }
        if (echo) echo_.process(send, left, right, n);
        scale(left, masterLeft, n);
        scale(right, masterRight, n);
        left += n;
        right += n;
        frames -= n;
    }
}

} // namespace orvsynth
