// The audio: fluidsynth's channels mixed with each part's pan, the echo and the master volume.
#include "engine_shared.h"

namespace orvsynth {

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
        std::fill(buffers_.begin(), buffers_.end(), 0.0f);
        float* out[outputs];
        for (int i = 0; i < outputs; ++i)
            out[i] = &buffers_[i * chunk];
        float* fx[effects];
        for (int i = 0; i < effects; ++i)
            fx[i] = &buffers_[(outputs + i) * chunk];
        float* send = &buffers_[(outputs + effects) * chunk];
        fl->fluid_synth_process(synth_, static_cast<int>(n), effects, fx, outputs, out);
        for (std::size_t i = 0; i < n; ++i) {
            left[i] = fx[0][i] + fx[2][i];
            right[i] = fx[1][i] + fx[3][i];
        }
        for (int c = 0; c < fluidChannels; ++c) {
            const int p = owner_[c];
            if (p < 0) continue;
            const float* l = out[2 * c];
            const float* r = out[2 * c + 1];
            const float s = echo ? parts_[p].reverbSend / 127.0f : 0.0f;
            // Pan 0..127 as a balance: the centre leaves both sides, 0 only the left.
            const int pan = parts_[p].pan;
            const float x = std::max(-1.0f, (pan - 64) / 63.0f); // 0 and 1 are both left only
            const float gl = std::min(1.0f, 1.0f - x), gr = std::min(1.0f, 1.0f + x);
            for (std::size_t i = 0; i < n; ++i) {
                left[i] += gl * l[i];
                right[i] += gr * r[i];
                send[i] += s * 0.5f * (l[i] + r[i]);
            }
        }
        if (echo) echo_.process(send, left, right, n);
        for (std::size_t i = 0; i < n; ++i) {
            left[i] *= masterLeft;
            right[i] *= masterRight;
        }
        left += n;
        right += n;
        frames -= n;
    }
}

} // namespace orvsynth
