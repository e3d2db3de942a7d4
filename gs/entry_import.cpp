// The import: messages taken into entries, with what maps to nothing counted and told.
#include "entry_import.h"

#include "entry_ranges.h"
#include "message_meaning.h"
#include "message_text.h"

namespace orvgs {

namespace {

bool isChannelMessage(const MidiMessage& m) {
    return m.problem == MessageProblem::none && m.size > 0 && m.status() >= 0x80 &&
           m.status() < 0xF0;
}

// The LSB that completes a waiting fine tuning on the same channel.
bool completesFine(const MidiMessage& m, const MessageMeaning& meaning) {
    return m.isControlChange() && m.bytes[1] == 38 && meaning.sort == MeaningSort::settings &&
           meaning.settings.size() == 1 && meaning.settings[0].slot == slot::fineTune;
}

} // namespace

EntryImport::EntryImport() {
    for (int i = 0; i < slotCount; ++i) {
        rx_[i] = rxNoAssignment;
        reserve_[i] = noReservation;
    }
}

int EntryImport::placeOf(int kind, int key) {
    switch (kind) {
    case kindChannel:
        return key - 1;
    case kindDrum:
        return 16 + key;
    default:
        return 16 + 128 + (kind - kindAssign);
    }
}

SettingEntry& EntryImport::entryFor(int kind, int key) {
    const int place = placeOf(kind, key);
    SettingEntry& e = entries_[place];
    if (e.kind == kindBlank) {
        order_.push_back(place);
        e.kind = static_cast<std::int16_t>(kind);
        if (kind == kindChannel || kind == kindDrum)
            e.values[slot::channel] = static_cast<std::int16_t>(key);
    }
    return e;
}

// Messages of one kind share a key, so that a name is made once per kind, not per message.
void EntryImport::count(const ForeignPart& part, const MidiMessage& message) {
    std::uint64_t key = (static_cast<std::uint64_t>(part.sort) << 48) |
                        (static_cast<std::uint64_t>(part.code) & 0xFFFFFF) << 24;
    if (part.sort == ForeignSort::dataOther) {
        const SelectedParameter& p = message.parameter; // -1 for a half not sent
        key |= (static_cast<std::uint64_t>(p.sort == ParameterSort::nrpn) << 16) |
               (static_cast<std::uint64_t>(p.msb + 1) << 8) | static_cast<std::uint64_t>(p.lsb + 1);
    }
    auto it = unmappedIndex_.find(key);
    if (it == unmappedIndex_.end()) {
        if (unmapped_.size() == keptKinds) {
            ++unmappedElsewhere_;
            return;
        }
        unmappedIndex_[key] = unmapped_.size();
        unmapped_.push_back({foreignKind(part, message), 1});
    } else {
        ++unmapped_[it->second].count;
    }
}

void EntryImport::problem(std::size_t position, std::string text) {
    ++problemCount_;
    if (problems_.size() < keptProblems) problems_.push_back({position, std::move(text)});
}

void EntryImport::apply(const SlotSetting& s, std::size_t position) {
    if (s.kind == kindAssign) {
        entryFor(kindAssign, -1);
        if (s.field == SlotField::rxChannel) {
            rx_[s.slot] = s.value;
        } else {
            reserve_[s.slot] = s.value;
            reserved_ = true;
        }
        return;
    }
    if (s.kind == kindReverb && entries_[placeOf(kindReverb, -1)].kind == kindBlank) {
        firstReverbAt_ = position;
    }
    entryFor(s.kind, s.key).values[s.slot] = static_cast<std::int16_t>(s.value);
}

void EntryImport::settlePending(int channel) {
    Pending& p = pending_[channel - 1];
    if (!p.active) return;
    p.active = false;
    SlotSetting checked;
    checked.kind = kindChannel;
    checked.key = channel;
    checked.slot = slot::fineTune;
    checked.value = p.value;
    checked.valid = slotInRange(kindChannel, slot::fineTune, p.value);
    if (checked.valid) {
        apply(checked, p.position);
    } else {
        problem(p.position, settingText(checked));
    }
}

void EntryImport::take(const MidiMessage& message) {
    MessageMeaning& meaning = meaning_;
    readMeaning(message, meaning);
    if (isChannelMessage(message) && !completesFine(message, meaning)) {
        settlePending(message.channel());
    }
    for (const ForeignPart& f : meaning.foreign)
        count(f, message);
    switch (meaning.sort) {
    case MeaningSort::rejected:
        problem(message.position, rejectionText(meaning.rejection));
        return;
    case MeaningSort::fineMsb: {
        Pending& p = pending_[message.channel() - 1];
        p.active = true;
        p.value = meaning.settings.front().value;
        p.position = message.position;
        return;
    }
    case MeaningSort::settings:
        break;
    default:
        return;
    }
    if (completesFine(message, meaning)) pending_[message.channel() - 1].active = false;
    bool allValid = true;
    for (const SlotSetting& s : meaning.settings) {
        if (s.valid) {
            apply(s, message.position);
        } else {
            allValid = false;
        }
    }
    if (!allValid) problem(message.position, invalidSettingsText(message, meaning));
}

void EntryImport::finish() {
    for (int ch = 1; ch <= 16; ++ch)
        settlePending(ch);
    SettingEntry& reverb = entries_[placeOf(kindReverb, -1)];
    if (reverb.kind == kindReverb && reverb.values[slot::reverbType] == notSet) {
        problem(firstReverbAt_, "Hall-Werte ohne Halltyp ergeben keinen Hall-Eintrag, nicht "
                                "übernommen");
        reverb = SettingEntry{};
    }
}

std::vector<SettingEntry> EntryImport::entries() const {
    std::vector<SettingEntry> out;
    for (int place : order_) {
        SettingEntry e = entries_[place];
        if (e.kind == kindBlank) continue;
        if (e.kind == kindAssign) {
            for (int i = 0; i < slotCount; ++i) {
                if (!reserved_ && rx_[i] == rxNoAssignment) continue;
                e.values[i] = assignWord(rx_[i], reserved_ ? reserve_[i] : noReservation);
            }
        }
        e.next = nullptr;
        if (!isEmptyEntry(&e)) out.push_back(e);
    }
    return out;
}

} // namespace orvgs
