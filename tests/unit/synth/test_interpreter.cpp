// The module's interpreter on a sound of the test's own: the data-request answers and the count of
// what the sound had no use for, without fluidsynth or a SoundFont.
#include "interpreter.h"

#include "gs_data_set.h"
#include "message_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

namespace {

using Bytes = std::vector<std::uint8_t>;
using orvsynth::ChorusState;
using orvsynth::PartState;
using orvsynth::ReverbState;
using orvtest::dataSet;
namespace gsSlot = orvgs::gsSlot;

constexpr int gs = 0x42;
constexpr int card = 0x56;
constexpr int device = 0x10;

// Keeps what the answers read; takes every message, or refuses what it may refuse.
class FakeSound final : public orvsynth::Sound {
  public:
    PartState parts[orvsynth::partCount];
    int tune = 1024;
    int shift = 64;
    ReverbState reverbState;
    ChorusState chorusState;
    std::map<std::pair<int, int>, int> gsValues; // (part or -1, gsSlot) -> value
    bool refuses = false;

    void gsReset() override {}
    void noteOn(int, int, int) override {}
    void noteOff(int, int) override {}
    void keyPressure(int, int, int) override {}
    void controller(int, int, int) override {}
    void program(int, int) override {}
    void channelPressure(int, int) override {}
    void pitchBend(int, int) override {}
    void bendRange(int, int) override {}
    void coarseTune(int, int) override {}
    void fineTune(int, int) override {}
    void resetControllers(int) override {}
    bool drumNote(int, int, int, int) override { return !refuses; }
    bool setPartValue(int, int, int) override { return !refuses; }
    void setRxChannel(int, int) override {}
    void setDrumPart(int, bool) override {}
    void setVoiceReserve(int, int) override {}
    void setMasterTune(int) override {}
    void setKeyShift(int) override {}
    void setReverb(int, int) override {}
    void setChorus(int, int) override {}
    bool setGsValue(int, int, int) override { return !refuses; }
    int gsValue(int part, int slot) const override {
        const auto it = gsValues.find({part, slot});
        return it == gsValues.end() ? 0 : it->second;
    }
    bool partNrpn(int, int, int) override { return !refuses; }
    const PartState& part(int p) const override { return parts[p]; }
    int masterTune() const override { return tune; }
    int keyShift() const override { return shift; }
    const ReverbState& reverb() const override { return reverbState; }
    const ChorusState& chorus() const override { return chorusState; }
};

// RQ1 for `size` bytes from the address, device 10H.
Bytes request(int model, int a1, int a2, int a3, int size, int deviceId = device) {
    return orvtest::dataRequest(deviceId, model, a1, a2, a3, size);
}

Bytes feedInto(orvsynth::Interpreter& interpreter, const Bytes& bytes) {
    interpreter.feed(bytes.data(), bytes.size());
    Bytes out;
    out.swap(interpreter.answers);
    return out;
}

} // namespace

TEST(Interpreter, data_requests_are_answered_with_the_sounds_current_values) {
    struct Case {
        const char* name;
        std::function<void(FakeSound&)> setup;
        Bytes ask;
        Bytes answer;
    } const cases[] = {
        {"a reverb level", [](FakeSound& s) { s.reverbState.level = 100; },
         request(card, 0x00, 0x00, 0x01, 1), dataSet(device, card, {0x00, 0x00, 0x01, 100})},
        {"the card's whole effect block", [](FakeSound&) {}, request(card, 0x00, 0x00, 0x00, 10),
         dataSet(device, card, {0x00, 0x00, 0x00, 4, 64, 64, 64, 0, 0, 0, 80, 3, 19})},
        {"a part's receive channel, drum switch and map",
         [](FakeSound& s) {
             s.parts[1].rxChannel = 3;
             s.parts[1].cafTvfCutoff = 20;
         },
         request(card, 0x01, 0x01, 0x00, 8),
         dataSet(device, card, {0x01, 0x01, 0x00, 0x02, 0x00, 64, 10, 20, 64, 64, 0})},
        {"master tune as four nibbles", [](FakeSound& s) { s.tune = 0x05F4; },
         request(gs, 0x40, 0x00, 0x00, 4),
         dataSet(device, gs, {0x40, 0x00, 0x00, 0x00, 0x05, 0x0F, 0x04})},
        {"the GS system values beside the key shift",
         [](FakeSound& s) {
             s.gsValues[{-1, gsSlot::masterVolume}] = 30;
             s.gsValues[{-1, gsSlot::masterPan}] = 50;
             s.shift = 70;
         },
         request(gs, 0x40, 0x00, 0x04, 3), dataSet(device, gs, {0x40, 0x00, 0x04, 30, 70, 50})},
        {"the voice reserve of every part",
         [](FakeSound& s) {
             for (int p = 0; p < orvsynth::partCount; ++p)
                 s.parts[p].voiceReserve = p;
         },
         request(gs, 0x40, 0x01, 0x10, 16),
         dataSet(device, gs,
                 {0x40, 0x01, 0x10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
        {"the drum switch of a part, which the map knows only for part 10",
         [](FakeSound& s) { s.parts[3].drum = true; }, request(card, 0x01, 0x03, 0x01, 1),
         dataSet(device, card, {0x01, 0x03, 0x01, 1})},
        {"a request running past what is kept ends there", [](FakeSound&) {},
         request(card, 0x00, 0x00, 0x08, 5), dataSet(device, card, {0x00, 0x00, 0x08, 3, 19})},
        {"the broadcast device is answered as the module's own", [](FakeSound&) {},
         request(card, 0x00, 0x00, 0x09, 1, 0x7F), dataSet(device, card, {0x00, 0x00, 0x09, 19})},
        {"an address the module keeps nothing at",
         [](FakeSound&) {},
         request(card, 0x02, 0x00, 0x00, 4),
         {}},
        {"a request with a wrong checksum",
         [](FakeSound&) {},
         Bytes{0xF0, 0x41, 0x10, 0x56, 0x11, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0xF7},
         {}},
        {"a request for another device",
         [](FakeSound&) {},
         request(card, 0x00, 0x00, 0x01, 1, 0x11),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSound sound;
        c.setup(sound);
        orvsynth::Interpreter interpreter(sound);
        EXPECT_EQ(feedInto(interpreter, c.ask), c.answer);
        EXPECT_EQ(interpreter.ignored, 0u);
    }
}

// What the sound refuses the interpreter counts once a message; what it takes, never.
TEST(Interpreter, a_message_the_sound_refuses_is_counted_as_ignored) {
    const auto nrpn = [](int channel, int msb, int lsb, int value) {
        const auto b = static_cast<std::uint8_t>(0xB0 + channel - 1);
        return Bytes{b, 99, static_cast<std::uint8_t>(msb),  b, 98, static_cast<std::uint8_t>(lsb),
                     b, 6,  static_cast<std::uint8_t>(value)};
    };
    struct Case {
        const char* name;
        Bytes bytes;
    } const cases[] = {
        {"a drum note's pitch on the drum channel", nrpn(10, 0x18, 36, 70)},
        {"a drum note's pitch on a melodic channel", nrpn(2, 0x18, 36, 70)},
        {"a value of the card's part map", dataSet(device, card, {0x01, 0x01, 0x04, 20})},
        {"a GS system value", dataSet(device, gs, {0x40, 0x00, 0x04, 30})},
        {"a tone modify value by NRPN", nrpn(1, 0x01, 0x08, 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool refuses : {false, true}) {
            FakeSound sound;
            sound.refuses = refuses;
            orvsynth::Interpreter interpreter(sound);
            interpreter.feed(c.bytes.data(), c.bytes.size());
            EXPECT_EQ(interpreter.ignored, refuses ? 1u : 0u) << (refuses ? "refused" : "taken");
        }
    }
}
