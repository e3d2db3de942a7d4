// What the parameter dialogs can produce. Settings files are outside input: a record that lies
// outside these ranges would later send or write corrupted MIDI, so it is not taken into the list.
#pragma once

#include "setting_entry.h"

// True when the kind is 100..105, its key and every slot it uses hold a value its dialog can
// store, and every slot it does not use is not set.
bool entryInRange(const SettingEntry& entry);

// True when a dialog can store the value in that slot of an entry of that kind (channel, drum,
// tuning, reverb and chorus entries; not the packed slots of kindAssign).
bool slotInRange(int kind, int slot, int value);
