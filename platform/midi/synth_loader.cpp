// The module's device tier, counted from its file and loaded beside this library when its device
// is opened, and the table that lists it after the system's devices.
#include "midi/own_module.h"
#include "midi/synth_tier.h"

#include <dlfcn.h>

#include <atomic>
#include <map>

namespace win::detail::midi {
namespace {

constexpr const char* moduleName = "liborvialplatform-synth.so";

std::atomic<bool> moduleLoaded{false};

// Kept loaded once found: the SoundFont and the audio client it may hold outlive no call.
MidiDevices& synthDevices() {
    static MidiDevices* devices = []() -> MidiDevices* {
        moduleLoaded = true;
        // Found as the RtMidi tier is; loading it binds libjack, so a missing one means no tier.
        void* handle = openOwnModule(moduleName);
        using Entry = MidiDevices* (*)();
        auto entry =
            handle ? reinterpret_cast<Entry>(::dlsym(handle, "winplatformSynthDevices")) : nullptr;
        MidiDevices* made = entry ? entry() : nullptr;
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
    static bool unloadedButThere() { return !moduleLoaded && ownModuleInFolder(moduleName); }
};

MidiDevices& moduleTier() {
    static ModuleTier tier;
    return tier;
}

// Ids count the system's devices first; the mapper keeps its own id.
class SystemDevices final : public MidiDevices {
  public:
    UINT count(bool input) override {
        UINT& own = system(input);
        own = base().count(input);
        (input ? inputsCounted_ : outputsCounted_) = true;
        return own + moduleTier().count(input);
    }
    MMRESULT describe(bool input, UINT id, std::string& name) override {
        if (MidiDevices* tier = synthFor(input, id)) return tier->describe(input, id, name);
        return base().describe(input, id, name);
    }
    MMRESULT describeWhole(bool input, UINT id, std::string& label) override {
        if (MidiDevices* tier = synthFor(input, id)) return tier->describeWhole(input, id, label);
        return base().describeWhole(input, id, label);
    }
    // The module's tier takes the id it was placed at: it has one device each way.
    MMRESULT open(bool input, UINT id, std::unique_ptr<MidiPort>& port) override {
        if (MidiDevices* tier = synthFor(input, id)) return tier->open(input, id, port);
        return base().open(input, id, port);
    }
    void prepare(bool input) override { base().prepare(input); }
    bool unused() override { return base().unused(); }

    UINT& system(bool input) { return input ? inputs_ : outputs_; }

  private:
    static MidiDevices& base() { return rtmidiDevices(); }
    // The module's tier when id is past the system's devices (counted now if never before).
    MidiDevices* synthFor(bool input, UINT id) {
        if (!input && id == MIDI_MAPPER) return nullptr;
        if (!(input ? inputsCounted_ : outputsCounted_)) count(input);
        const UINT own = system(input);
        if (id < own) return nullptr;
        return id - own < moduleTier().count(input) ? &moduleTier() : nullptr;
    }

    UINT outputs_ = 0;
    UINT inputs_ = 0;
    bool outputsCounted_ = false;
    bool inputsCounted_ = false;
};

SystemDevices& table() {
    static SystemDevices devices;
    return devices;
}

std::map<MMRESULT, std::string>& notedTexts() {
    static auto* texts = new std::map<MMRESULT, std::string>;
    return *texts;
}

} // namespace

MidiDevices& systemDevices() {
    return table();
}

MidiDevices& activeDevices() {
    // The test back-end's list is the whole list: the module is a device of the real system.
    if (RecordingDevices* fake = activeFake()) return *fake;
    return systemDevices();
}

UINT systemDeviceCount(bool input) {
    return table().system(input);
}

void noteFailureText(MMRESULT code, const std::string& text) {
    std::lock_guard lock(midiLock());
    notedTexts()[code] = text;
}

std::string notedFailureText(MMRESULT code) {
    std::lock_guard lock(midiLock());
    auto it = notedTexts().find(code);
    return it == notedTexts().end() ? std::string() : it->second;
}

} // namespace win::detail::midi
