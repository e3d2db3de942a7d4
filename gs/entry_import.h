// Builds the entry list that a series of MIDI messages describes: the encoder's way back.
// Later settings replace earlier ones, as on the instrument; values no dialog could store are
// not taken but reported with where they stood.
#pragma once

#include "message_meaning.h"
#include "midi_stream_decoder.h"
#include "setting_entry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvgs {

struct ImportProblem {
    std::size_t position; // input offset of the message
    std::string text;     // German
};

struct UnmappedKind {
    std::string kind; // the kind of message, German
    int count = 0;
};

class EntryImport {
  public:
    EntryImport();

    void take(const MidiMessage& message);
    // Settles what waits for a following message; call once after the last message.
    void finish();

    // The entries, in the order their first setting came; each holds only values a dialog
    // could store.
    std::vector<SettingEntry> entries() const;
    // Messages (and parts of data sets) that map to no entry, once per kind, in order of their
    // first appearance; the first `keptKinds` kinds only.
    const std::vector<UnmappedKind>& unmapped() const { return unmapped_; }
    // Messages of the kinds after those.
    int unmappedElsewhere() const { return unmappedElsewhere_; }
    // Values outside what the dialogs allow, and broken messages, in input order; the first
    // `keptProblems` with their texts, and how many there were in all.
    const std::vector<ImportProblem>& problems() const { return problems_; }
    int problemCount() const { return problemCount_; }

    // Whatever bytes a file holds, what is told about them stays readable and small.
    static constexpr std::size_t keptKinds = 100;
    static constexpr std::size_t keptProblems = 100;

  private:
    struct Pending { // a fine tuning's MSB, waiting for its LSB
        bool active = false;
        int value = 0;
        std::size_t position = 0;
    };

    void apply(const SlotSetting& s, std::size_t position);
    void settlePending(int channel);
    SettingEntry& entryFor(int kind, int key);
    // Where an entry of that kind and key stands in `entries_`: the 16 channels, the 128 notes
    // (only 27..88 are ever taken), then one each of the other kinds.
    static int placeOf(int kind, int key);
    void count(const ForeignPart& part, const MidiMessage& message);

    static constexpr int places = 16 + 128 + 4;
    SettingEntry entries_[places]; // kind -1: no such entry yet
    std::vector<int> order_;       // places in the order their first setting came
    int rx_[slotCount];
    int reserve_[slotCount];
    bool reserved_ = false;
    std::size_t firstReverbAt_ = 0;
    Pending pending_[16];
    std::vector<UnmappedKind> unmapped_;
    std::unordered_map<std::uint64_t, std::size_t> unmappedIndex_;
    MessageMeaning meaning_; // used again for every message
    int unmappedElsewhere_ = 0;
    std::vector<ImportProblem> problems_;
    int problemCount_ = 0;
    void problem(std::size_t position, std::string text);
};

} // namespace orvgs
