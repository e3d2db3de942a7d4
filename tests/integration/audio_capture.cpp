// The tests' audio recorder on JACK and the measures taken of what it recorded.
#include "audio_capture.h"

#include <jack/jack.h>

#include <cmath>
#include <thread>

namespace orvtest {

AudioCapture::AudioCapture(const std::string& client) {
    client_ = jack_client_open(client.c_str(), JackNoStartServer, nullptr);
    if (!client_) return;
    left_ = jack_port_register(client_, "left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    right_ = jack_port_register(client_, "right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client_, &AudioCapture::process, this);
    if (!left_ || !right_ || jack_activate(client_) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
    }
}

AudioCapture::~AudioCapture() {
    if (client_) jack_client_close(client_);
}

int AudioCapture::sampleRate() const {
    return client_ ? static_cast<int>(jack_get_sample_rate(client_)) : 0;
}

int AudioCapture::process(unsigned frames, void* self) {
    auto* c = static_cast<AudioCapture*>(self);
    const auto* l = static_cast<const float*>(jack_port_get_buffer(c->left_, frames));
    const auto* r = static_cast<const float*>(jack_port_get_buffer(c->right_, frames));
    std::lock_guard lock(c->mutex_);
    c->leftSamples_.insert(c->leftSamples_.end(), l, l + frames);
    c->rightSamples_.insert(c->rightSamples_.end(), r, r + frames);
    return 0;
}

bool AudioCapture::connectFrom(const std::string& left, const std::string& right) {
    if (!client_) return false;
    return jack_connect(client_, left.c_str(), jack_port_name(left_)) == 0 &&
           jack_connect(client_, right.c_str(), jack_port_name(right_)) == 0;
}

std::vector<std::string> AudioCapture::audioOutputs(const std::string& prefix) const {
    std::vector<std::string> names;
    if (!client_) return names;
    if (const char** found =
            jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput)) {
        for (const char** p = found; *p; ++p)
            if (std::string(*p).rfind(prefix, 0) == 0) names.emplace_back(*p);
        jack_free(found);
    }
    return names;
}

bool AudioCapture::hasPort(const std::string& name) const {
    return client_ && jack_port_by_name(client_, name.c_str()) != nullptr;
}

void AudioCapture::clear() {
    std::lock_guard lock(mutex_);
    leftSamples_.clear();
    rightSamples_.clear();
}

std::vector<float> AudioCapture::record(double seconds) {
    const auto wanted = static_cast<std::size_t>(seconds * sampleRate());
    // The dummy driver runs in real time: twice the time and a second is ample.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(2000 * seconds) + 1000);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex_);
            if (leftSamples_.size() >= wanted) return leftSamples_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::lock_guard lock(mutex_);
    return leftSamples_;
}

std::vector<float> AudioCapture::right() const {
    std::lock_guard lock(mutex_);
    return rightSamples_;
}

double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

double pitchOf(const std::vector<float>& samples, int rate) {
    if (samples.size() < 4096 || rms(samples) < 1e-4) return 0;
    const std::size_t n = samples.size();
    const int minLag = rate / 2000, maxLag = rate / 50;
    std::vector<double> corr(maxLag + 2, 0.0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double sum = 0, e1 = 0, e2 = 0;
        for (std::size_t i = 0; i + lag < n; ++i) {
            sum += double(samples[i]) * samples[i + lag];
            e1 += double(samples[i]) * samples[i];
            e2 += double(samples[i + lag]) * samples[i + lag];
        }
        corr[lag] = sum / std::sqrt(e1 * e2 + 1e-20);
    }
    // The first lag whose correlation comes near the best: the fundamental, not its octave below.
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max(best, corr[lag]);
    for (int lag = minLag + 1; lag <= maxLag; ++lag)
        if (corr[lag] >= 0.9 * best && corr[lag] >= corr[lag - 1] && corr[lag] >= corr[lag + 1]) {
            // Between samples: the parabola through the peak and its neighbours.
            const double a = corr[lag - 1], b = corr[lag], c = corr[lag + 1];
            const double shift = (a - c) / (2 * (a - 2 * b + c) + 1e-20);
            return rate / (lag + shift);
        }
    return 0;
}

} // namespace orvtest
