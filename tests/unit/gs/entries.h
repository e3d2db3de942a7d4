// Small builders for the entries and lists the setup tests work on.
#pragma once

#include "setting_entry.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace orvgs {

using Slots = std::initializer_list<std::pair<int, int>>;

inline SettingEntry entry(int kind, Slots slots = {}) {
    SettingEntry e;
    e.kind = static_cast<std::int16_t>(kind);
    for (const auto& [index, value] : slots)
        e.values[index] = static_cast<std::int16_t>(value);
    return e;
}

inline SettingEntry* newEntry(int kind, Slots slots = {}) {
    return new SettingEntry(entry(kind, slots));
}

// Entries kept in a vector, linked in vector order (the first is the head, the newest entry).
class EntryChain {
  public:
    EntryChain(std::initializer_list<SettingEntry> entries) : entries_(entries) { link(); }
    explicit EntryChain(std::vector<SettingEntry> entries) : entries_(std::move(entries)) {
        link();
    }
    EntryChain(const EntryChain&) = delete;
    EntryChain& operator=(const EntryChain&) = delete;
    const SettingEntry* head() const { return entries_.empty() ? nullptr : &entries_.front(); }

  private:
    void link() {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            entries_[i].next = i + 1 < entries_.size() ? &entries_[i + 1] : nullptr;
        }
    }
    std::vector<SettingEntry> entries_;
};

} // namespace orvgs
