// The reverb's echo types as a delay line.
#include "echo.h"

#include <algorithm>

namespace orvsynth {

void Echo::set(std::size_t delaySamples, float feedback, float level, bool balanced) {
    delaySamples = std::max<std::size_t>(delaySamples, 1);
    if (delaySamples != delay_ || lineLeft_.empty()) {
        delay_ = delaySamples;
        lineLeft_.assign(delay_, 0.0f);
        lineRight_.assign(delay_, 0.0f);
        at_ = 0;
    }
    feedback_ = feedback;
    level_ = level;
    balanced_ = balanced;
}

void Echo::clear() {
    std::fill(lineLeft_.begin(), lineLeft_.end(), 0.0f);
    std::fill(lineRight_.begin(), lineRight_.end(), 0.0f);
}

void Echo::process(const float* input, float* left, float* right, std::size_t frames) {
    if (lineLeft_.empty()) return;
    for (std::size_t i = 0; i < frames; ++i) {
        const float outL = lineLeft_[at_];
        const float outR = lineRight_[at_];
        left[i] += level_ * outL;
        right[i] += level_ * outR;
        if (balanced_) {
            // The input starts on the left; each repeat crosses to the other side.
            lineLeft_[at_] = input[i] + feedback_ * outR;
            lineRight_[at_] = feedback_ * outL;
        } else {
            lineLeft_[at_] = input[i] + feedback_ * outL;
            lineRight_[at_] = input[i] + feedback_ * outR;
        }
        if (++at_ == delay_) at_ = 0;
    }
}

} // namespace orvsynth
