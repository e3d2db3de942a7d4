// Standard MIDI Files read as a sequencer plays them: every track merged by tick, running
// status within a track, System Exclusive joined from continuation packets, and bad framing
// stopping only the track it is in.
#include "decoded_messages.h"
#include "midi_clock.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvgs;

namespace {

using B = std::vector<std::uint8_t>;

std::vector<FileProblem> problemsOf(const B& file) {
    std::vector<FileProblem> problems;
    MidiStreamDecoder decoder([](const MidiMessage&) {});
    decodeMidiBytes(file.data(), file.size(), decoder, problems);
    return problems;
}

TEST(SmfReader, tracks_are_merged_by_tick_with_the_lower_track_first) {
    const B file = midiFile(1, {
                                   {0x00, 0xB0, 0x07, 0x10, 0x0A, 0x0A, 0x20}, // ticks 0, 10
                                   {0x05, 0xB1, 0x07, 0x30, 0x05, 0x08, 0x40}, // ticks 5, 10
                               });
    const std::vector<Decoded> m = decodeStream(file);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].bytes, (B{0xB0, 0x07, 0x10}));
    EXPECT_EQ(m[1].bytes, (B{0xB1, 0x07, 0x30}));
    EXPECT_EQ(m[1].tick, 5);
    EXPECT_EQ(m[1].track, 2);
    EXPECT_EQ(m[2].bytes, (B{0xB0, 0x0A, 0x20}));
    EXPECT_TRUE(m[2].runningStatus);
    EXPECT_EQ(m[2].tick, 10);
    EXPECT_EQ(m[2].track, 1);
    EXPECT_EQ(m[3].bytes, (B{0xB1, 0x08, 0x40}));
    EXPECT_EQ(m[3].position, file.size() - 4 - 2); // its first data byte, before end of track
}

TEST(SmfReader, system_exclusive_continues_over_f7_packets_and_escapes_carry_raw_bytes) {
    const B file = midiFile(0, {{0x00, 0xF0, 0x03, 0x41, 0x10, 0x42,    // first packet
                                 0x10, 0xF7, 0x02, 0x12, 0xF7,          // continuation, ends
                                 0x00, 0xF7, 0x03, 0x90, 0x3C, 0x40}}); // escape: a note
    const std::vector<Decoded> m = decodeStream(file);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].bytes, (B{0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7}));
    EXPECT_EQ(m[0].tick, 16); // the tick of the packet that completed it
    EXPECT_EQ(m[0].problem, MessageProblem::none);
    EXPECT_EQ(m[1].bytes, (B{0x90, 0x3C, 0x40}));
    EXPECT_EQ(m[1].track, 1);
}

TEST(SmfReader, a_system_exclusive_event_without_its_f7_is_ended_by_the_next_event) {
    const B file = midiFile(0, {{0x00, 0xF0, 0x02, 0x41, 0x10, 0x00, 0xB0, 0x07, 0x64}});
    const std::vector<Decoded> m = decodeStream(file);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].problem, MessageProblem::sysexUnterminated);
    EXPECT_EQ(m[0].problemPosition, 22u + 6); // the controller's status byte
    EXPECT_EQ(m[1].bytes, (B{0xB0, 0x07, 0x64}));
}

TEST(SmfReader, meta_events_stay_out_and_cancel_running_status) {
    // text meta, then a data byte that would need the running status the meta ended
    const B file =
        midiFile(0, {{0x00, 0xB0, 0x07, 0x64, 0x00, 0xFF, 0x01, 0x01, 'x', 0x00, 0x07, 0x10}});
    const std::vector<Decoded> m = decodeStream(file);
    ASSERT_EQ(m.size(), 1u);
    const std::vector<FileProblem> p = problemsOf(file);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0].text.find("ohne Status"), std::string::npos) << p[0].text;
}

TEST(SmfReader, broken_framing_stops_the_track_and_says_where) {
    struct Case {
        const char* what;
        B file;
        std::size_t messages;
        const char* problem;
    };
    B cutOff = midiFile(0, {{0x00, 0xB0, 0x07, 0x64, 0x00, 0xB0, 0x0A, 0x40}}, false);
    cutOff[21] += 10; // the track claims ten bytes more than the file has
    B hugeSysex = midiFile(0, {{0x00, 0xB0, 0x07, 0x64, 0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F}});
    const std::vector<Case> cases = {
        {"delta of five bytes",
         midiFile(0, {{0x00, 0xB0, 0x07, 0x64, 0x81, 0x81, 0x81, 0x81, 0x01, 0xB0, 0x0A, 0x40}}), 1,
         "mehr als 4 Bytes"},
        {"length beyond the track", hugeSysex, 1, "über das Ende der Spur"},
        {"chunk longer than the file", cutOff, 2, "abgeschnitten"},
        {"a delta time with no event after it",
         midiFile(0, {{0x00, 0xB0, 0x07, 0x64, 0x05}}, false), 1, "nach einer Zeitangabe"},
        {"status F4 in a track", midiFile(0, {{0x00, 0xF4, 0x00, 0xB0, 0x07, 0x64}}), 0,
         "nicht erlaubt"},
        {"data byte of 80H", midiFile(0, {{0x00, 0x90, 0x3C, 0x80}}), 0, "80H oder größer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeStream(c.file).size(), c.messages);
        const std::vector<FileProblem> p = problemsOf(c.file);
        ASSERT_FALSE(p.empty());
        EXPECT_NE(p[0].text.find(c.problem), std::string::npos) << p[0].text;
    }
}

TEST(SmfReader, a_header_that_cannot_be_read_gives_no_messages) {
    const B shortHeader = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    EXPECT_TRUE(decodeStream(shortHeader).empty());
    EXPECT_FALSE(problemsOf(shortHeader).empty());
    B lying = midiFile(0, {{0x00, 0xB0, 0x07, 0x64}});
    lying[7] = 0xFF; // header length 255
    EXPECT_TRUE(decodeStream(lying).empty());
}

// Every note-on's time in seconds, through the tempo map the file's meta events make.
std::vector<double> noteTimes(const B& file) {
    std::vector<double> times;
    MidiClock clock;
    MidiFileHeader header;
    EXPECT_TRUE(readMidiFileHeader(file.data(), file.size(), &header));
    EXPECT_TRUE(clock.setDivision(header.division));
    MidiStreamDecoder decoder([&](const MidiMessage& m) {
        if ((m.bytes[0] & 0xF0) == 0x90) times.push_back(clock.secondsAt(m.tick));
    });
    std::vector<FileProblem> problems;
    decodeMidiBytes(file.data(), file.size(), decoder, problems,
                    [&](const MetaEvent& e) { clock.take(e); });
    return times;
}

TEST(SmfReader, meta_events_are_reported_in_play_order_and_tempo_changes_time_the_notes) {
    // Division 192. Track 1: a text holding the bytes of a tempo event, then the real tempo
    // changes; track 2: a note every 192 ticks.
    const B file = midiFile(
        1, {
               {0x00, 0xFF, 0x01, 0x06, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01, // text, "tempo" 1 us
                0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,                   // 1 s a quarter
                0x81, 0x40, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},            // at 192: 0.5 s
               {0x00, 0x90, 0x3C, 0x40, 0x81, 0x40, 0x3E, 0x40, 0x81, 0x40, 0x40, 0x40},
           });
    std::vector<std::pair<std::int64_t, int>> metas;
    MidiStreamDecoder decoder([](const MidiMessage&) {});
    std::vector<FileProblem> problems;
    decodeMidiBytes(file.data(), file.size(), decoder, problems, [&](const MetaEvent& e) {
        metas.push_back({e.tick, e.type});
    });
    const std::vector<std::pair<std::int64_t, int>> expected = {
        {0, 0x01}, {0, 0x51}, {192, 0x51}, {192, 0x2F}, {384, 0x2F}};
    EXPECT_EQ(metas, expected);

    const std::vector<double> times = noteTimes(file);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[0], 0.0);
    EXPECT_DOUBLE_EQ(times[1], 1.0);
    EXPECT_DOUBLE_EQ(times[2], 1.5);
}

TEST(SmfReader, a_delta_time_that_holds_the_bytes_of_a_tempo_event_is_only_a_time) {
    // The delta FF 51 is 16337 ticks, and 03 40 a controller under running status: the note
    // comes that late, at the default tempo of half a second a quarter.
    const B file =
        midiFile(0, {{0x00, 0xB0, 0x07, 0x64, 0xFF, 0x51, 0x03, 0x40, 0x00, 0x90, 0x3C, 0x40}});
    const std::vector<double> times = noteTimes(file);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], (0x7F * 128 + 0x51) * 0.5 / 192, 1e-9);
}

TEST(SmfReader, a_division_that_times_nothing_is_refused_and_smpte_counts_frames) {
    struct Case {
        int division;
        bool usable;
        double secondsOf100;
    } const cases[] = {
        {0, false, 0},
        {0x8000, false, 0},
        {0xE800, false, 0}, // 24 fps, 0
        {0x0060, true, 0.5 * 100 / 96},
        {0xE728, true, 100.0 / (25 * 40)},
        {0xE350, true, 100.0 / (29.97 * 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.division);
        MidiClock clock;
        EXPECT_EQ(clock.setDivision(c.division), c.usable);
        EXPECT_EQ(clock.usable(), c.usable);
        if (c.usable) {
            EXPECT_NEAR(clock.secondsAt(100), c.secondsOf100, 1e-12);
        }
    }
}

TEST(SmfReader, a_header_announcing_other_tracks_than_the_file_holds_is_told) {
    B file = midiFile(0, {{0x00, 0x90, 0x3C, 0x40}});
    file[10] = 0xFF;
    file[11] = 0xFF;
    const std::vector<FileProblem> p = problemsOf(file);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0].text.find("65535 Spuren"), std::string::npos) << p[0].text;
    EXPECT_EQ(decodeStream(file).size(), 1u); // what is there still plays
    EXPECT_TRUE(problemsOf(midiFile(1, {{0x00, 0x90, 0x3C, 0x40}, {}})).empty());
}

} // namespace
