// What the parameter dialogs can produce, and which records of a settings file the reader takes.
// A stored value beyond the dialogs still has its handling in the editor: the row text shows it,
// the dialog shows it and refuses it on OK (or, for the check boxes and the reverb type, reads it
// as ticked or as no type chosen), and the encoder leaves out any message whose byte would not
// fit. So the reader refuses only an entry whose key cannot lead back from its row to the entry.
#pragma once

#include "message_table.h"
#include "setting_entry.h"

#include <optional>

namespace orvgs {

// True when the kind is 100..105, its key and every slot it uses hold a value its dialog can
// store, and every slot it does not use is not set.
bool entryInRange(const SettingEntry& entry);

// True when a dialog can store the value in that slot of an entry of that kind (channel, drum,
// tuning, reverb and chorus entries; not the packed slots of kindAssign).
bool slotInRange(int kind, int slot, int value);

// The numbers a dialog shows and takes for a slot: what the slot stores, less the message
// table's offset. For kindAssign the field names the half (the slot is then any part): the
// receive channel shows none (17) as 0, the voice reserve is 0..voiceTotal a part. Nothing for a
// slot that holds no number (unused, or a check box).
struct ShownRange {
    int low;
    int high;
};
std::optional<ShownRange> shownRange(int kind, int slot, SlotField field = SlotField::whole);

// True when the kind is 100..105 and, for channel and drum entries, the key is a number of at
// most three digits without a sign, which the row text carries and the row look-up reads back.
bool entryLoadable(const SettingEntry& entry);

} // namespace orvgs
