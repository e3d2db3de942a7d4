// The way back from messages to entries. Importing what the editor sends or exports gives the
// same entries back, for many generated lists of every kind; messages from elsewhere are taken
// where they map, later ones winning, and what no dialog could store is reported, not taken.
#include "decoded_messages.h"
#include "entries.h"
#include "export_files.h"
#include "file_fixture.h"
#include "gs_data_set.h"
#include "gs_encoder.h"

#include "entry_import.h"
#include "entry_ranges.h"
#include "output_sink.h"

#include <win/mmsystem.h>
#include <win/testing.h>

#include <algorithm>
#include <random>
#include <tuple>

using namespace orvgs;
using namespace orvialst;

namespace {

using namespace slot;
using B = std::vector<std::uint8_t>;

struct Imported {
    std::vector<SettingEntry> entries;
    std::vector<ImportProblem> problems;
    std::vector<UnmappedKind> unmapped;
};

Imported importBytes(const B& bytes) {
    EntryImport import;
    MidiStreamDecoder decoder([&import](const MidiMessage& m) { import.take(m); });
    std::vector<FileProblem> fileProblems;
    decodeMidiBytes(bytes.data(), bytes.size(), decoder, fileProblems);
    EXPECT_TRUE(fileProblems.empty()) << fileProblems.front().text;
    import.finish();
    return {import.entries(), import.problems(), import.unmapped()};
}

using Values = std::tuple<int, std::vector<int>>; // kind and the sixteen slots

Values valuesOf(const SettingEntry& e) {
    return {e.kind, std::vector<int>(std::begin(e.values), std::end(e.values))};
}

// Entries in a fixed order (kind, then key), so lists compare whatever order they came in.
std::vector<Values> sorted(const std::vector<SettingEntry>& entries) {
    std::vector<Values> out;
    for (const SettingEntry& e : entries)
        out.push_back(valuesOf(e));
    std::sort(out.begin(), out.end(), [](const Values& a, const Values& b) {
        return std::make_tuple(std::get<0>(a), std::get<1>(a)[15]) <
               std::make_tuple(std::get<0>(b), std::get<1>(b)[15]);
    });
    return out;
}

// --- lists as the dialogs make them ---

class ListMaker {
  public:
    explicit ListMaker(unsigned seed) : random_(seed) {}

    std::vector<SettingEntry> list() {
        std::vector<SettingEntry> out;
        std::vector<int> channels(16), notes(62);
        for (int i = 0; i < 16; ++i)
            channels[i] = i + 1;
        for (int i = 0; i < 62; ++i)
            notes[i] = 27 + i;
        std::shuffle(channels.begin(), channels.end(), random_);
        std::shuffle(notes.begin(), notes.end(), random_);
        for (int i = 0, n = between(0, 5); i < n; ++i)
            out.push_back(channelEntry(channels[i]));
        for (int i = 0, n = between(0, 5); i < n; ++i)
            out.push_back(drumEntry(notes[i]));
        if (chance()) out.push_back(assignEntry());
        if (chance()) out.push_back(tuningEntry());
        if (chance()) out.push_back(reverbEntry());
        if (chance()) out.push_back(chorusEntry());
        std::shuffle(out.begin(), out.end(), random_);
        return out;
    }

  private:
    int between(int low, int high) { return std::uniform_int_distribution<>(low, high)(random_); }
    bool chance() { return between(0, 1) == 1; }
    // Each slot ticked or not; at least one ticked, as the main window drops empty entries.
    void tick(SettingEntry& e, std::initializer_list<std::tuple<int, int, int>> slots) {
        do {
            for (const auto& [index, low, high] : slots)
                e.values[index] = chance() ? static_cast<std::int16_t>(between(low, high)) : notSet;
        } while (isEmptyEntry(&e));
    }
    SettingEntry channelEntry(int ch) {
        SettingEntry e = entry(kindChannel, {{channel, ch}});
        tick(e, {{coarseTune, 40, 88},
                 {cafTvfCutoff, 0, 127},
                 {modLfoRate, 0, 127},
                 {cafLfoRate, 0, 127},
                 {cafAmplitude, 0, 127},
                 {fineTune, 24, 2024},
                 {modLfoPitch, 0, 127},
                 {cafLfoPitch, 0, 127},
                 {pitchBendRange, 0, 24},
                 {resetControllers, 0, 0}});
        return e;
    }
    SettingEntry drumEntry(int n) {
        SettingEntry e = entry(kindDrum, {{note, n}});
        tick(e, {{drumPitch, 0, 127},
                 {drumPan, 0, 127},
                 {drumLevel, 0, 127},
                 {drumChorusSend, 0, 127},
                 {drumReverbSend, 0, 127}});
        return e;
    }
    SettingEntry assignEntry() {
        SettingEntry e = entry(kindAssign);
        const bool reserve = chance();
        int voices[16] = {};
        for (int left = between(0, 26); left > 0; --left)
            ++voices[between(0, 15)];
        do {
            for (int i = 0; i < slotCount; ++i) {
                const int rx = chance() ? between(1, 17) : rxNoAssignment;
                e.values[i] = !reserve && rx == rxNoAssignment
                                  ? notSet
                                  : assignWord(rx, reserve ? voices[i] : noReservation);
            }
        } while (isEmptyEntry(&e));
        return e;
    }
    SettingEntry tuningEntry() {
        SettingEntry e = entry(kindTuning);
        tick(e, {{keyShift, 40, 88}, {masterTune, 24, 2024}});
        return e;
    }
    SettingEntry reverbEntry() {
        SettingEntry e = entry(kindReverb, {{reverbType, between(0, 7)}});
        for (int s : {reverbLevel, reverbTime, reverbDelayTime, reverbFeedback})
            e.values[s] = chance() ? static_cast<std::int16_t>(between(0, 127)) : notSet;
        return e;
    }
    SettingEntry chorusEntry() {
        SettingEntry e = entry(kindChorus);
        tick(e, {{chorusLevel, 0, 127},
                 {chorusFeedback, 0, 127},
                 {chorusDelay, 0, 127},
                 {chorusRate, 0, 127},
                 {chorusDepth, 0, 127}});
        return e;
    }

    std::mt19937 random_;
};

// What a message choice carries of a list: channel slots travel either as System Exclusive or
// as controllers, drum entries as controllers, the other kinds as System Exclusive.
std::vector<SettingEntry> carried(const std::vector<SettingEntry>& list, int selection) {
    std::vector<SettingEntry> out;
    for (SettingEntry e : list) {
        if (e.kind == kindChannel) {
            for (int s : {coarseTune, fineTune, pitchBendRange, resetControllers})
                if (selection == sysexOnly) e.values[s] = notSet;
            for (int s :
                 {cafTvfCutoff, modLfoRate, cafLfoRate, cafAmplitude, modLfoPitch, cafLfoPitch})
                if (selection == controllersOnly) e.values[s] = notSet;
        } else if (e.kind == kindDrum) {
            if (selection == sysexOnly) continue;
        } else if (selection == controllersOnly) {
            continue;
        }
        if (!isEmptyEntry(&e)) out.push_back(e);
    }
    return out;
}

class RoundTrip : public FileFixture {
  protected:
    void show(const std::vector<SettingEntry>& list) {
        clearEntries();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            insertEntry(new SettingEntry(*it)); // the list's head is list[0]
    }
    B exported(const char* name, int selection) {
        useFile(name);
        setMessageSelection(selection);
        const WriteResult r =
            std::string(name).ends_with(".mid") ? writeMidiFile() : writeSysexFile();
        EXPECT_EQ(r, WriteResult::written);
        const B bytes = readFile(path(name));
        std::filesystem::remove(path(name));
        return bytes;
    }
    B sentLive() {
        win::testing::FakeMidiSetup setup;
        setup.outputs.push_back({"Roland Audio Producer VAV-10"});
        win::testing::FakeMidi midi(setup);
        win::HMIDIOUT out = 0;
        EXPECT_EQ(win::midiOutOpen(&out, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
        encodeEntries(editor.entryList, orvtest::LiveDestination(editor.mainWindow, out),
                      {bothMessages, currentSelection().kinds});
        win::midiOutClose(out);
        const std::vector<win::BYTE> sent = midi.sentBytes();
        return B(sent.begin(), sent.end());
    }
};

TEST_F(RoundTrip, importing_what_the_editor_exports_or_sends_gives_the_same_entries) {
    std::set<int> kindsSeen;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<SettingEntry> list = ListMaker(seed).list();
        for (const SettingEntry& e : list) {
            ASSERT_TRUE(entryInRange(e));
            kindsSeen.insert(e.kind);
        }
        show(list);
        const struct {
            const char* file;
            int selection;
        } exports[] = {{"both.mid", bothMessages},
                       {"sysex.mid", sysexOnly},
                       {"controllers.mid", controllersOnly},
                       {"list.syx", sysexOnly}};
        for (const auto& x : exports) {
            SCOPED_TRACE(x.file);
            const Imported got = importBytes(exported(x.file, x.selection));
            EXPECT_EQ(sorted(got.entries), sorted(carried(list, x.selection)));
            EXPECT_TRUE(got.problems.empty());
            EXPECT_TRUE(got.unmapped.empty());
        }
        const Imported live = importBytes(sentLive());
        EXPECT_EQ(sorted(live.entries), sorted(list)) << "live";
        if (HasFailure()) break; // one failing list tells enough
    }
    EXPECT_EQ(kindsSeen.size(), 6u);
}

TEST_F(RoundTrip, entries_come_in_the_order_of_their_first_message) {
    const std::vector<SettingEntry> list = {entry(kindChorus, {{chorusRate, 3}}),
                                            entry(kindChannel, {{channel, 4}, {modLfoRate, 70}}),
                                            entry(kindReverb, {{reverbType, 2}})};
    show(list);
    const Imported got = importBytes(exported("order.syx", sysexOnly));
    ASSERT_EQ(got.entries.size(), 3u);
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(valuesOf(got.entries[i]), valuesOf(list[i])) << i;
}

// --- messages from elsewhere ---

using orvtest::dataSet;

B joined(std::initializer_list<B> parts) {
    B out;
    for (const B& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(EntryImport, later_settings_win_and_parts_come_in_any_order) {
    const Imported got = importBytes(joined({
        dataSet(0x10, 0x56, {0x01, 0x05, 0x00, 0x02}), // part 5 on channel 3
        dataSet(0x7F, 0x56, {0x01, 0x00, 0x00, 0x10}), // part 10 on none, broadcast device
        dataSet(0x11, 0x56, {0x01, 0x05, 0x00, 0x07}), // part 5 again: channel 8
        dataSet(0x10, 0x56, {0x00, 0x00, 0x00, 0x01}), // reverb type 1
        dataSet(0x10, 0x56, {0x00, 0x00, 0x00, 0x06}), // and again: 6
        {0xB3, 101, 0, 100, 0, 6, 2, 6, 12},           // pitch bend range 2, then 12
    }));
    ASSERT_TRUE(got.problems.empty());
    std::vector<SettingEntry> expected = {entry(kindAssign), entry(kindReverb, {{reverbType, 6}}),
                                          entry(kindChannel, {{channel, 4}, {pitchBendRange, 12}})};
    expected[0].values[5] = assignWord(8, noReservation);
    expected[0].values[0] = assignWord(rxNone, noReservation);
    EXPECT_EQ(sorted(got.entries), sorted(expected));
}

TEST(EntryImport, values_no_dialog_could_store_are_reported_with_their_position_and_left_out) {
    struct Case {
        const char* what;
        B bytes;
        const char* problem; // part of the text
        std::size_t at = 11; // the message that set the value
    };
    const std::vector<Case> cases = {
        {"pitch bend range 25", {0xB0, 101, 0, 100, 0, 6, 25}, "Pitch 25 Halbtöne; außerhalb", 16},
        {"coarse tuning +25", {0xB0, 101, 0, 100, 2, 6, 89}, "chrom. 25; außerhalb", 16},
        {"fine tuning without its LSB", {0xB0, 101, 0, 100, 1, 6, 1}, "fein -1008; außerhalb", 16},
        {"drum note 26", {0xB9, 99, 0x1A, 98, 26, 6, 100}, "Drum 26: TVA 100; außerhalb", 16},
        {"reverb type 8", dataSet(0x10, 0x56, {0x00, 0x00, 0x00, 0x08}), "Hall: Typ 8; außerhalb"},
        {"key shift +25", dataSet(0x10, 0x42, {0x40, 0x00, 0x05, 89}), "chromatisch 25; außerhalb"},
        {"master tune +1001", dataSet(0x10, 0x42, {0x40, 0x00, 0x00, 0x00, 0x07, 0x0E, 0x09}),
         "fein 1001; außerhalb"},
        {"27 voices",
         dataSet(0x10, 0x42, {0x40, 0x01, 0x10, 27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "(27 Stimmen); höchstens 26"},
        {"receive channel 18", dataSet(0x10, 0x56, {0x01, 0x03, 0x00, 0x11}),
         "Part 3 empfängt auf Kanal 18; außerhalb"},
        {"reverb level without a type", dataSet(0x10, 0x56, {0x00, 0x00, 0x01, 0x40}),
         "ohne Halltyp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const B bytes = joined({dataSet(0x10, 0x56, {0x00, 0x00, 0x08, 0x03}), c.bytes});
        const Imported got = importBytes(bytes);
        ASSERT_EQ(got.problems.size(), 1u);
        EXPECT_NE(got.problems[0].text.find(c.problem), std::string::npos) << got.problems[0].text;
        EXPECT_EQ(got.problems[0].position, c.at);
        // only the chorus message before it made an entry
        EXPECT_EQ(sorted(got.entries), sorted({entry(kindChorus, {{chorusRate, 3}})}));
    }
}

// A data set of several bytes fills the addresses after its own, the address bytes carrying at
// 80H as the card counts them.
TEST(EntryImport, a_longer_data_set_fills_the_following_addresses) {
    const Imported got = importBytes(joined({
        dataSet(0x10, 0x56, {0x01, 0x03, 0x02, 10, 20, 30, 40, 50, 60}), // part 3, params 2..7
        dataSet(0x10, 0x56, {0x00, 0x00, 0x00, 6, 1, 2, 3, 4, 5, 6, 7, 8, 9}), // reverb, chorus
        dataSet(0x10, 0x42, {0x40, 0x00, 0x04, 127, 52, 64}), // volume, key shift, pan
        dataSet(0x10, 0x56, {0x01, 0x00, 0x7F, 1, 4}), // 01 00 7F, then part 1's receive channel
    }));
    EXPECT_TRUE(got.problems.empty());
    std::vector<SettingEntry> expected = {entry(kindChannel, {{channel, 3},
                                                              {modLfoRate, 10},
                                                              {modLfoPitch, 20},
                                                              {cafTvfCutoff, 30},
                                                              {cafAmplitude, 40},
                                                              {cafLfoRate, 50},
                                                              {cafLfoPitch, 60}}),
                                          entry(kindReverb, {{reverbType, 6},
                                                             {reverbLevel, 1},
                                                             {reverbTime, 2},
                                                             {reverbDelayTime, 3},
                                                             {reverbFeedback, 4}}),
                                          entry(kindChorus, {{chorusLevel, 5},
                                                             {chorusFeedback, 6},
                                                             {chorusDelay, 7},
                                                             {chorusRate, 8},
                                                             {chorusDepth, 9}}),
                                          entry(kindTuning, {{keyShift, 52}}), entry(kindAssign)};
    expected[4].values[1] = assignWord(5, noReservation);
    EXPECT_EQ(sorted(got.entries), sorted(expected));
    std::vector<std::string> unmapped;
    for (const UnmappedKind& u : got.unmapped)
        unmapped.push_back(u.kind);
    EXPECT_EQ(unmapped, (std::vector<std::string>{"GS Gesamtlautstärke", "GS Gesamtpanorama",
                                                  "Karte, unbekannte Adresse 01 00 7F"}));
}

TEST(EntryImport, an_invalid_value_leaves_the_earlier_valid_one_in_place) {
    const Imported got = importBytes({0xB0, 101, 0, 100, 0, 6, 12, 6, 30});
    EXPECT_EQ(got.problems.size(), 1u);
    EXPECT_EQ(sorted(got.entries),
              sorted({entry(kindChannel, {{channel, 1}, {pitchBendRange, 12}})}));
}

TEST(EntryImport, what_maps_to_nothing_is_counted_once_per_kind) {
    const Imported got = importBytes(joined({
        dataSet(0x10, 0x42, {0x40, 0x00, 0x7F, 0x00}), // GS reset
        {0x90, 60, 100, 62, 100, 0x80, 60, 0},         // two notes on, one note off
        {0xB0, 7, 100, 0xB1, 7, 90},                   // volume on two channels
        {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7},          // another manufacturer
        dataSet(0x10, 0x56, {0x02, 0x00, 0x00, 0x05}), // an address of the card not used
        {0xB0, 121, 0},                                // this one maps
    }));
    const std::vector<std::pair<std::string, int>> expected = {
        {"GS-Reset", 1},
        {"Note an", 2},
        {"Note aus", 1},
        {"Controller 7 (Lautstärke)", 2},
        {"System Exclusive, Hersteller 7EH", 1},
        {"Karte, unbekannte Adresse 02 00 00", 1},
    };
    std::vector<std::pair<std::string, int>> counted;
    for (const UnmappedKind& u : got.unmapped)
        counted.emplace_back(u.kind, u.count);
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(sorted(got.entries),
              sorted({entry(kindChannel, {{channel, 1}, {resetControllers, 0}})}));
}

// A file of nothing but odd messages tells the first kinds and problems and counts the rest.
TEST(EntryImport, what_is_told_stays_bounded_whatever_the_file_holds) {
    B bytes;
    for (int i = 0; i < 150; ++i) {
        const B unknown = dataSet(0x10, 0x56, {0x02, i >> 7, i & 0x7F, 0x00});
        B broken = unknown;
        broken[broken.size() - 2] ^= 1; // its checksum
        bytes.insert(bytes.end(), unknown.begin(), unknown.end());
        bytes.insert(bytes.end(), broken.begin(), broken.end());
    }
    EntryImport import;
    MidiStreamDecoder decoder([&import](const MidiMessage& m) { import.take(m); });
    decoder.feed(bytes.data(), bytes.size(), 0);
    decoder.finish();
    import.finish();
    EXPECT_EQ(import.unmapped().size(), EntryImport::keptKinds);
    EXPECT_EQ(import.unmappedElsewhere(), 50);
    EXPECT_EQ(import.problems().size(), EntryImport::keptProblems);
    EXPECT_EQ(import.problemCount(), 150);
    EXPECT_EQ(import.problems().back().position, 99u * 22 + 11);
}

TEST(EntryImport, fine_tuning_takes_the_lsb_that_follows_and_rounds_foreign_steps) {
    struct Case {
        B bytes;
        int stored;
    };
    const std::vector<Case> cases = {
        {{0xB0, 101, 0, 100, 1, 6, 64, 38, 0}, 1024},                   // centre
        {{0xB0, 101, 0, 100, 1, 6, 64}, 1024},                          // no LSB: it counts as 0
        {{0xB0, 101, 0, 100, 1, 6, 126, 38, 64}, 2024},                 // +1000
        {{0xB0, 101, 0, 100, 1, 6, 64, 38, 3}, 1024},                   // 3/8 of a step rounds down
        {{0xB0, 101, 0, 100, 1, 6, 64, 38, 4}, 1025},                   // half a step rounds up
        {{0xB0, 101, 0, 100, 1, 6, 70, 0xB1, 7, 1, 0xB0, 38, 8}, 1121}, // another channel between
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const Imported got = importBytes(c.bytes);
        ASSERT_EQ(got.entries.size(), 1u);
        EXPECT_EQ(got.entries[0].values[fineTune], c.stored);
        EXPECT_TRUE(got.problems.empty());
    }
}

} // namespace
