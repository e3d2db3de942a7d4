// The table that lists the module's device after the system's devices, under the names the
// configuration gives them.
#include "midi/system_devices.h"

#include "core/config.h"
#include "midi/port_names.h"
#include "midi/synth_loader.h"

namespace win::detail::midi {
namespace {

// Ids count the system's devices first; the mapper keeps its own id.
class SystemDevices final : public MidiDevices {
  public:
    UINT count(bool input) override {
        UINT& own = system(input);
        own = base().count(input);
        (input ? inputsCounted_ : outputsCounted_) = true;
        return own + synthTier().count(input);
    }
    // [mididevices] in win.ini may give a port the name of the device it stands for (a port
    // can never be called "Roland Audio Producer VAV-10" by itself: its name carries its client).
    MMRESULT describe(bool input, UINT id, std::string& name) override {
        MidiDevices* tier = synthFor(input, id);
        MidiDevices& from = tier ? *tier : base();
        if (MMRESULT r = from.describe(input, id, name)) return r;
        std::string label;
        if (from.describeWhole(input, id, label) == MMSYSERR_NOERROR) {
            const std::string given = configString("mididevices", label, "");
            if (!given.empty()) name = deviceName(given);
        }
        return MMSYSERR_NOERROR;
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
        return id - own < synthTier().count(input) ? &synthTier() : nullptr;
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

} // namespace win::detail::midi
