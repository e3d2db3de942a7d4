// Loading a module of the product's own (the device tiers), and the devices of one that is missing.
#pragma once

#include "midi/ports.h"

namespace win::detail::midi {

// dlopen of fileName from the product's private folder below this library's (lib/orvial/ in the
// build and in the installation), else by name. Bound lazily: loading holds the dynamic
// loader's lock, which the toolkit's start may be waiting for on another thread. nullptr when it
// is not there or cannot be loaded.
void* openOwnModule(const char* fileName);
// Whether fileName lies in that private folder, found without loading it. false also where the
// folder is not known; only openOwnModule's search by name can tell then.
bool ownModuleInFolder(const char* fileName);

// A device module's entry, exported by name (C linkage): its device table, made at the first call.
using DevicesEntry = MidiDevices* (*)();
// The table the loaded module gives through its entry entryName; nullptr when there is no
// module (handle is nullptr), no such entry, or the entry gives no table.
MidiDevices* moduleDevices(void* handle, const char* entryName);

// Without its module a tier has no devices; opening one fails as a missing driver does.
class NoDevices final : public MidiDevices {
  public:
    UINT count(bool) override { return 0; }
    MMRESULT describe(bool, UINT, std::string&) override { return MMSYSERR_BADDEVICEID; }
    MMRESULT describeWhole(bool, UINT, std::string&) override { return MMSYSERR_BADDEVICEID; }
    MMRESULT open(bool, UINT, std::unique_ptr<MidiPort>&) override { return MMSYSERR_NODRIVER; }
};

} // namespace win::detail::midi
