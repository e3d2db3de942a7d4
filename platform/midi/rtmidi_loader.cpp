// The RtMidi devices live in a library of their own (liborvialplatform-rtmidi), loaded beside this
// one when a program first asks for a device: a program that never touches MIDI does not load
// RtMidi, JACK and ALSA at all.
#include "midi/ports.h"

#include <dlfcn.h>

#include <string>

namespace win::detail::midi {
namespace {

constexpr const char* moduleName = "liborvialplatform-rtmidi.so";

// Without the library there are no devices; opening one fails as a missing driver does.
class NoDevices final : public MidiDevices {
  public:
    UINT count(bool) override { return 0; }
    MMRESULT describe(bool, UINT, std::string&) override { return MMSYSERR_BADDEVICEID; }
    MMRESULT describeWhole(bool, UINT, std::string&) override { return MMSYSERR_BADDEVICEID; }
    MMRESULT open(bool, UINT, std::unique_ptr<MidiPort>&) override { return MMSYSERR_NODRIVER; }
};

// Beside this library first (where the build and the installation put it), then by name.
void* openModule() {
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&rtmidiDevices), &self) && self.dli_fname) {
        std::string path(self.dli_fname);
        const auto slash = path.rfind('/');
        if (slash != std::string::npos) {
            path = path.substr(0, slash + 1) + moduleName;
            if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
        }
    }
    return ::dlopen(moduleName, RTLD_NOW | RTLD_LOCAL);
}

MidiDevices* loadDevices() {
    void* module = openModule();
    using Entry = MidiDevices* (*)();
    auto entry =
        module ? reinterpret_cast<Entry>(::dlsym(module, "winplatformRtmidiDevices")) : nullptr;
    if (MidiDevices* devices = entry ? entry() : nullptr) return devices;
    static NoDevices none;
    return &none;
}

} // namespace

MidiDevices& rtmidiDevices() {
    static MidiDevices* devices = loadDevices();
    return *devices;
}

} // namespace win::detail::midi
