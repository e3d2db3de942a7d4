// The largest list the setup editor can hold, for measuring the encoder at its limit: the 16
// channels, the drum notes 27..88 and one entry of each other kind, with every slot of every
// entry set to a valid value.
#pragma once

#include "setting_entry.h"

// 82 entries linked newest first, not shown in any list box; free them with freeList.
orvgs::SettingEntry* buildLargestList();
void freeList(orvgs::SettingEntry* list);
int listLength(const orvgs::SettingEntry* list);
