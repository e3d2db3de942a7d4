// The RtMidi devices live in a module of their own (liborvialplatform-rtmidi), loaded from this
// library's private folder when a program first asks for a device: a program that never touches
// MIDI does not load RtMidi, JACK and ALSA at all.
#include "midi/look_ahead.h"
#include "midi/ports.h"

#include <dlfcn.h>

#include <string>

namespace win::detail::midi {
namespace {

constexpr const char* moduleName = "liborvialplatform-rtmidi.so";
// The module has no SONAME, being no library anyone links: it lies in a folder of the product's
// own below this library's (lib/orvial/ in the build and in the installation), never among the
// system's libraries.
constexpr const char* moduleFolder = ORVIAL_MODULE_FOLDER;

// Without the library there are no devices; opening one fails as a missing driver does.
class NoDevices final : public MidiDevices {
  public:
    UINT count(bool) override { return 0; }
    MMRESULT describe(bool, UINT, std::string&) override { return MMSYSERR_BADDEVICEID; }
    MMRESULT describeWhole(bool, UINT, std::string&) override { return MMSYSERR_BADDEVICEID; }
    MMRESULT open(bool, UINT, std::unique_ptr<MidiPort>&) override { return MMSYSERR_NODRIVER; }
};

// In the private folder below this library's first (where the build and the installation put
// it), then by name. Bound lazily: loading holds the dynamic loader's lock, which the toolkit's
// start may be waiting for on another thread.
void* openModule() {
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&rtmidiDevices), &self) && self.dli_fname) {
        std::string path(self.dli_fname);
        const auto slash = path.rfind('/');
        if (slash != std::string::npos) {
            path = path.substr(0, slash + 1) + moduleFolder + "/" + moduleName;
            if (void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL)) return module;
        }
    }
    return ::dlopen(moduleName, RTLD_LAZY | RTLD_LOCAL);
}

struct Module {
    void* handle = nullptr;
    MidiDevices* devices = nullptr;
    bool missing = false;      // not found once: not looked for again
    bool releasedOnce = false; // loaded again after that: kept
};

// Under LeakSanitizer libjack is kept loaded when the library goes: it allocates two mutexes
// each time it is loaded and frees neither, which would be reported after it was unloaded.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool leakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool leakChecked = true;
#else
constexpr bool leakChecked = false;
#endif
#else
constexpr bool leakChecked = false;
#endif

Module& module() {
    static Module loaded;
    return loaded;
}

MidiDevices& loadDevices() {
    static NoDevices none;
    Module& m = module();
    if (m.missing) return none;
    if (!m.handle) m.handle = openModule();
    using Entry = MidiDevices* (*)();
    auto entry =
        m.handle ? reinterpret_cast<Entry>(::dlsym(m.handle, "winplatformRtmidiDevices")) : nullptr;
    m.devices = entry ? entry() : nullptr;
    m.missing = !m.devices;
    return m.devices ? *m.devices : none;
}

} // namespace

MidiDevices& rtmidiDevices() {
    Module& m = module();
    return m.devices ? *m.devices : loadDevices();
}

// Without a sequencer and a JACK server the library would hold some megabytes of ALSA, JACK
// and their databases for nothing. That is found out at a program's start; a program that asks
// for devices again later keeps the library from then on, rather than loading it for each
// question.
void releaseUnusedDevices() {
    std::lock_guard lock(midiLock());
    Module& m = module();
    if (m.releasedOnce || !m.handle || !m.devices || !openPorts().empty() || lookAheadRunning() ||
        !m.devices->unused())
        return;
    using Release = void (*)(MidiDevices*);
    auto release = reinterpret_cast<Release>(::dlsym(m.handle, "winplatformRtmidiRelease"));
    if (!release) return; // an older library: kept
    release(m.devices);
    m.devices = nullptr;
    if (leakChecked) ::dlopen("libjack.so.0", RTLD_LAZY | RTLD_NOLOAD);
    ::dlclose(m.handle);
    m.handle = nullptr;
    m.releasedOnce = true;
}

} // namespace win::detail::midi
