// The module's device tier, counted from its file and loaded beside this library when its device
// is opened.
#include "midi/synth_loader.h"

#include "midi/own_module.h"
#include "midi/synth_tier.h"

#include <dlfcn.h>

#include <atomic>

namespace win::detail::midi {
namespace {

std::atomic<bool> moduleLoaded{false};

// Kept loaded once found: the SoundFont and the audio client it may hold outlive no call.
MidiDevices& synthDevices() {
    static MidiDevices* const devices = []() -> MidiDevices* {
        moduleLoaded = true;
        // Found as the RtMidi tier is; loading it binds libjack, so a missing one means no tier.
        void* handle = openOwnModule(kSynthModuleFile);
        MidiDevices* made = moduleDevices(handle, kSynthEntry);
        if (!made && handle) ::dlclose(handle);
        return made;
    }();
    static NoDevices none;
    return devices ? *devices : none;
}

// The module's one device each way as the table counts and names it. Loading the module binds
// libjack, and through it ALSA and JACK's database, which a program that only counts or names
// devices need not carry: where its file lies in the product's folder, the device is counted and
// named from that, and the module is loaded when the device is opened. A module there that cannot
// be loaded (a library it binds is missing) then fails its open as a missing driver does.
class ModuleTier final : public MidiDevices {
  public:
    UINT count(bool input) override { return unloadedButThere() ? 1 : synthDevices().count(input); }
    MMRESULT describe(bool input, UINT id, std::string& name) override {
        if (!unloadedButThere()) return synthDevices().describe(input, id, name);
        name = kSynthDeviceName;
        return MMSYSERR_NOERROR;
    }
    MMRESULT describeWhole(bool input, UINT id, std::string& label) override {
        return describe(input, id, label);
    }
    MMRESULT open(bool input, UINT id, std::unique_ptr<MidiPort>& port) override {
        return synthDevices().open(input, id, port);
    }

  private:
    static bool unloadedButThere() { return !moduleLoaded && ownModuleInFolder(kSynthModuleFile); }
};

} // namespace

MidiDevices& synthTier() {
    static ModuleTier tier;
    return tier;
}

} // namespace win::detail::midi
