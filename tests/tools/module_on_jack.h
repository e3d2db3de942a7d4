// The built-in sound module as a device on the tests' JACK server: what is sent to its input it
// takes, and the data sets it answers with go out on its output, as a module answers on its
// MIDI out. It can be made to answer wrongly, as a faulty device would.
#pragma once

#include "jack_capture.h"

#include <orvialsynth/synth.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orvtest {

enum class ModuleAnswers {
    asItShould,
    never,       // takes everything, answers nothing
    badChecksum, // every answer's checksum off by one
    halfOfEach,  // every answer cut to the first half of its data, checksum right
    allHigh,     // every data byte of every answer 7FH, checksum right
};

class ModuleOnJack {
  public:
    explicit ModuleOnJack(ModuleAnswers how = ModuleAnswers::asItShould)
        : input_("orvmodul", "in"), output_("orvmodul-aus", "out"), how_(how) {
        orvsynth::Options options;
        // The small SoundFont: the answers need no sound, only a module that opens quickly.
        options.soundFonts = {"/usr/share/sounds/sf2/FluidR3_GS.sf2"};
        synth_ = orvsynth::Synth::open(options, &error_);
        if (synth_ && input_.running() && output_.running())
            worker_ = std::thread([this] { run(); });
    }
    ~ModuleOnJack() {
        stop_ = true;
        if (worker_.joinable()) worker_.join();
    }
    ModuleOnJack(const ModuleOnJack&) = delete;
    ModuleOnJack& operator=(const ModuleOnJack&) = delete;

    bool running() const { return worker_.joinable(); }
    const std::string& error() const { return error_; }
    std::string inputPort() const { return input_.portName(); }   // where devices send to
    std::string outputPort() const { return output_.portName(); } // where it answers

  private:
    void run() {
        std::size_t taken = 0;
        std::vector<float> left(64), right(64);
        while (!stop_) {
            const auto events = input_.events();
            for (; taken < events.size(); ++taken)
                synth_->feed(events[taken].data(), events[taken].size());
            synth_->render(left.data(), right.data(), left.size());
            answer(synth_->takeAnswers());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void answer(const std::vector<std::uint8_t>& bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = at;
            while (end < bytes.size() && bytes[end] != 0xF7)
                ++end;
            std::vector<std::uint8_t> m(bytes.begin() + static_cast<long>(at),
                                        bytes.begin() +
                                            static_cast<long>(std::min(end + 1, bytes.size())));
            at = end + 1;
            if (how_ == ModuleAnswers::never || m.size() < 11) continue;
            if (how_ == ModuleAnswers::badChecksum) m[m.size() - 2] = (m[m.size() - 2] + 1) & 0x7F;
            if (how_ == ModuleAnswers::allHigh) {
                std::fill(m.begin() + 8, m.end() - 2, 0x7F);
                resum(m);
            }
            if (how_ == ModuleAnswers::halfOfEach) {
                const std::size_t data = m.size() - 10;
                if (data < 2) continue;
                m.erase(m.begin() + static_cast<long>(8 + (data + 1) / 2), m.end() - 2);
                resum(m);
            }
            output_.send(m);
        }
    }

    // The data set's checksum made right again after its data changed.
    static void resum(std::vector<std::uint8_t>& m) {
        unsigned sum = 0;
        for (std::size_t i = 5; i < m.size() - 2; ++i)
            sum += m[i];
        m[m.size() - 2] = static_cast<std::uint8_t>((128 - sum % 128) % 128);
    }

    JackCapture input_;
    JackSource output_;
    ModuleAnswers how_;
    std::unique_ptr<orvsynth::Synth> synth_;
    std::string error_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

} // namespace orvtest
