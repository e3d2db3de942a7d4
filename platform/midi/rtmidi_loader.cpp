// The RtMidi devices live in a module of their own (liborvialplatform-rtmidi), loaded from this
// library's private folder when a program first asks for a device: a program that never touches
// MIDI does not load RtMidi, JACK and ALSA at all.
#include "jack/server_socket.h"
#include "midi/look_ahead.h"
#include "midi/own_module.h"
#include "midi/ports.h"

#include <dlfcn.h>
#include <unistd.h>

namespace win::detail::midi {
namespace {

constexpr const char* moduleName = "liborvialplatform-rtmidi.so";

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

// Nothing in it to tear down at exit: a late call still finds it standing.
Module& module() {
    static Module loaded;
    return loaded;
}

MidiDevices& loadDevices() {
    static NoDevices none;
    Module& m = module();
    if (m.missing) return none;
    if (!m.handle) m.handle = openOwnModule(moduleName);
    m.devices = moduleDevices(m.handle, "winplatformRtmidiDevices");
    m.missing = !m.devices;
    return m.devices ? *m.devices : none;
}

// Neither transport can be there: no sequencer device (made at boot, also while its module is not
// loaded yet) and no JACK server's socket. Loading the library would then only map RtMidi, ALSA,
// JACK and its database to find nothing; asked again later, it looks again.
bool noTransportReachable() {
    return ::access("/dev/snd/seq", F_OK) != 0 && !win::jack::serverSocketExists();
}

// What the library answers when it finds neither transport, given without it.
class NoTransports final : public MidiDevices {
  public:
    UINT count(bool) override { return 0; }
    MMRESULT describe(bool input, UINT deviceId, std::string&) override {
        return !input && deviceId == MIDI_MAPPER ? MMSYSERR_NODRIVER : MMSYSERR_BADDEVICEID;
    }
    MMRESULT describeWhole(bool input, UINT deviceId, std::string& label) override {
        return describe(input, deviceId, label);
    }
    MMRESULT open(bool input, UINT deviceId, std::unique_ptr<MidiPort>&) override {
        return !input && deviceId == MIDI_MAPPER ? MMSYSERR_NODRIVER : MMSYSERR_BADDEVICEID;
    }
    bool unused() override { return true; }
};

} // namespace

MidiDevices& rtmidiDevices() {
    Module& m = module();
    if (m.devices) return *m.devices;
    static NoTransports none;
    if (!m.handle && noTransportReachable()) return none;
    return loadDevices();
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
