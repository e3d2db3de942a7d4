// The echo of the reverb's types "Echo" and "Echo(B)": a delay line whose repeats come at the
// delay time and fade by the feedback, the balanced one alternating between left and right.
#pragma once

#include <cstddef>
#include <vector>

namespace orvsynth {

class Echo {
  public:
    // delaySamples >= 1; feedback 0..<1; level the wet signal's gain; balanced: repeats alternate
    // between the sides.
    void set(std::size_t delaySamples, float feedback, float level, bool balanced);
    void clear();
    // Adds the echo of `input` (mono, the parts' reverb sends) into left and right.
    void process(const float* input, float* left, float* right, std::size_t frames);

  private:
    std::vector<float> lineLeft_;
    std::vector<float> lineRight_;
    std::size_t at_ = 0;
    std::size_t delay_ = 1;
    float feedback_ = 0;
    float level_ = 0;
    bool balanced_ = false;
};

} // namespace orvsynth
