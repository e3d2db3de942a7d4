// The sound module as a device answers: data requests with the current values, and messages it
// has no use for counted and left alone.
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace orvtest;

namespace {

Bytes request(int model, int a1, int a2, int a3, int size) {
    return dataRequest(0x10, model, a1, a2, a3, size);
}

Bytes voiceReserve(std::initializer_list<int> voices) {
    std::vector<int> payload = {0x40, 0x01, 0x10};
    payload.insert(payload.end(), voices.begin(), voices.end());
    Bytes m = {0xF0, 0x41, 0x10, 0x42, 0x12};
    int sum = 0;
    for (int b : payload) {
        m.push_back(static_cast<std::uint8_t>(b));
        sum += b;
    }
    m.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    m.push_back(0xF7);
    return m;
}

} // namespace

TEST(SynthMessages, data_requests_are_answered_with_data_sets_of_the_current_values) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Case {
        const char* name;
        Bytes setup;
        Bytes ask;
        Bytes answer;
    } const cases[] = {
        {"a reverb level set", dataSet(device, card, {0x00, 0x00, 0x01, 100}),
         request(card, 0x00, 0x00, 0x01, 1), dataSet(device, card, {0x00, 0x00, 0x01, 100})},
        {"the effects after a GS reset",
         {},
         request(card, 0x00, 0x00, 0x00, 10),
         dataSet(device, card, {0x00, 0x00, 0x00, 4, 64, 64, 64, 0, 0, 0, 80, 3, 19})},
        {"a part's receive channel and map",
         join({dataSet(device, card, {0x01, 0x01, 0x00, 0x02}),
               dataSet(device, card, {0x01, 0x01, 0x04, 20})}),
         request(card, 0x01, 0x01, 0x00, 8),
         dataSet(device, card, {0x01, 0x01, 0x00, 0x02, 0x00, 64, 10, 20, 64, 64, 0})},
        {"master tune", dataSet(device, gs, {0x40, 0x00, 0x00, 0x00, 0x05, 0x0F, 0x04}),
         request(gs, 0x40, 0x00, 0x00, 4),
         dataSet(device, gs, {0x40, 0x00, 0x00, 0x00, 0x05, 0x0F, 0x04})},
        {"master key shift", dataSet(device, gs, {0x40, 0x00, 0x05, 70}),
         request(gs, 0x40, 0x00, 0x05, 1), dataSet(device, gs, {0x40, 0x00, 0x05, 70})},
        {"voice reserve", voiceReserve({6, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0}),
         request(gs, 0x40, 0x01, 0x10, 16),
         voiceReserve({6, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0})},
        {"a request running past what is kept ends there",
         {},
         request(card, 0x00, 0x00, 0x08, 5),
         dataSet(device, card, {0x00, 0x00, 0x08, 3, 19})},
        {"an address the module keeps nothing at", {}, request(card, 0x02, 0x00, 0x00, 4), {}},
        {"a request with a wrong checksum",
         {},
         Bytes{0xF0, 0x41, 0x10, 0x56, 0x11, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0xF7},
         {}},
        {"a request for another device",
         {},
         Bytes{0xF0, 0x41, 0x11, 0x56, 0x11, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x7E, 0xF7},
         {}},
    };
    SynthPlayer p;
    ASSERT_TRUE(p.ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.send(gsReset()); // what one case sets is gone for the next, but the voice reserve
        p.send(c.setup);
        EXPECT_TRUE(p.synth().takeAnswers().empty()); // a data set is never answered
        p.send(c.ask);
        EXPECT_EQ(p.synth().takeAnswers(), c.answer);
    }
}

TEST(SynthMessages, messages_without_use_are_counted_and_change_nothing) {
    SKIP_WITHOUT_SOUNDFONT();
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t counted;
    } const cases[] = {
        {"a note", {0x90, 60, 100, 0x80, 60, 0}, 0},
        {"volume and expression", {0xB0, 7, 100, 0xB0, 11, 90}, 0},
        {"a GS part parameter the module does not keep",
         dataSet(device, gs, {0x40, 0x11, 0x17, 70}), 1},
        {"another manufacturer's System Exclusive", {0xF0, 0x43, 0x10, 0x4C, 0x00, 0xF7}, 1},
        {"a data set with a wrong checksum",
         {0xF0, 0x41, 0x10, 0x56, 0x12, 0, 0, 1, 100, 0, 0xF7},
         1},
        // System Exclusive ends running status; the stray bytes count when the next status comes.
        {"data bytes with no status after System Exclusive",
         {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x12, 0x34, 0x80, 60, 0},
         2},
        {"a timing clock", {0xF8}, 1},
        {"data entry without a parameter", {0xB3, 6, 10}, 1},
        {"a drum parameter on a part without drums", parameter(1, false, 0x18, 38, 70), 1},
        {"a receive channel beyond none", dataSet(device, card, {0x01, 0x01, 0x00, 0x11}), 1},
    };
    SynthPlayer p;
    ASSERT_TRUE(p.ready());
    p.send({0xC0, 73});
    double at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = p.synth().ignoredMessages();
        p.send(c.bytes);
        EXPECT_EQ(p.synth().ignoredMessages() - before, c.counted);
        // The module still plays, the flute on part 1 as ever.
        p.note(1, 69, 100, at, at + 0.5);
        EXPECT_GT(rms(p.audio.span(at + 0.2, at + 0.5)), 1e-3);
        at += 0.6;
    }
}

namespace {

// The module's resident memory in bytes.
std::size_t residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return read == 2 ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace

// Any MIDI sender could fill the memory of a program with the module open: an endless System
// Exclusive message or endless data without a status is dropped as it comes.
TEST(SynthMessages, an_endless_message_is_dropped_as_it_comes_and_the_module_goes_on) {
    SKIP_WITHOUT_SOUNDFONT();
    SynthPlayer p;
    ASSERT_TRUE(p.ready());
    const Bytes piece(1 << 20, 0x7F);
    struct Case {
        const char* name;
        Bytes opening;
        std::size_t tooLong; // counted so far
    } const cases[] = {
        {"an F0 that goes on", {0xF0, 0x41, 0x10, 0x42, 0x12}, 1},
        {"data after a time code quarter frame", {0xF1, 0x00}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.send(c.opening);
        const std::size_t before = residentBytes();
        for (int i = 0; i < 64; ++i) // 64 MB
            p.send(piece);
        const std::size_t after = residentBytes();
        p.send(join({{0xF7}, request(card, 0, 0, 1, 1)}));
        EXPECT_LT(after, before + (4u << 20)) << before << " -> " << after;
        EXPECT_EQ(p.synth().tooLongMessages(), c.tooLong);
        // Still a module: it answers.
        const Bytes answer = p.synth().takeAnswers();
        ASSERT_EQ(answer.size(), 11u);
        EXPECT_EQ(answer[4], 0x12);
    }
}
