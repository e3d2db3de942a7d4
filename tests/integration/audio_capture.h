// A JACK client of the tests' own that records what a sound module plays: two audio inputs.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace orvtest {

class AudioCapture {
  public:
    // "orvlisten:left" and ":right" on the server in JACK_DEFAULT_SERVER; never starts one.
    explicit AudioCapture(const std::string& client = "orvlisten");
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    bool running() const { return client_ != nullptr; }
    int sampleRate() const;
    // Wires someone's two audio outputs to ours; true when both are connected.
    bool connectFrom(const std::string& left, const std::string& right);
    // The audio ports of the server whose names start with prefix.
    std::vector<std::string> audioOutputs(const std::string& prefix) const;
    // Whether a port of that whole name ("client:port") is on the server, of any type.
    bool hasPort(const std::string& name) const;

    void clear();
    // What arrived since the last clear, left channel; waits until `seconds` of it are there.
    std::vector<float> record(double seconds);
    std::vector<float> right() const;

  private:
    static int process(unsigned frames, void* self);

    jack_client_t* client_ = nullptr;
    jack_port_t* left_ = nullptr;
    jack_port_t* right_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<float> leftSamples_;
    std::vector<float> rightSamples_;
};

// The strongest period's frequency, by autocorrelation between 50 Hz and 2 kHz; 0 in silence.
double pitchOf(const std::vector<float>& samples, int rate);
double rms(const std::vector<float>& samples);

} // namespace orvtest
