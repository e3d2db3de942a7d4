// The output device of orvtool send.
#include "output.h"

#include "devices.h"
#include "texts.h"

#include <win/mmsystem.h>

#include <algorithm>
#include <cstdio>

namespace orvtool {

namespace {

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

// A virtual port reaches no one until a synthesizer or a patchbay connects it; bytes sent
// before that are lost without a trace.
int waitForListener(const Options& o, win::HMIDIOUT out) {
    char name[256] = {};
    win::BOOL connected = 0;
    win::MMRESULT r = win::midiOutGetVirtualPort(out, name, sizeof name, &connected);
    if (r == win::MMSYSERR_NOTSUPPORTED || (r == win::MMSYSERR_NOERROR && connected)) return exitOk;
    if (r == win::MMSYSERR_NOERROR) {
        std::fprintf(stderr, textWaitingForPort, seconds(o.wait).c_str(), name);
        // Woken by the connection itself, so the first byte goes out as soon as it is there.
        const double ms = std::min(o.wait * 1000.0, 4.0e9);
        r = win::midiOutWaitVirtualPort(out, static_cast<win::DWORD>(ms), &connected);
        if (r == win::MMSYSERR_NOERROR && connected) {
            std::fputs(textPortConnected, stderr);
            return exitOk;
        }
    }
    if (r == win::MMSYSERR_NOERROR)
        usageError(textPortNotConnected(name, seconds(o.wait)));
    else
        usageError(textPortGone);
    return exitFailed;
}

} // namespace

int openOutput(const Options& o, win::HWND owner, win::HMIDIOUT* out, midiSetup_tag* setup) {
    win::UINT deviceId = 0;
    if (!o.device.empty()) {
        if (int rc = findDevice(o.device, false, &deviceId)) return rc;
    }
    static win::HMIDIIN noInput = 0;
    *setup = midiSetup_tag{};
    setup->phIn = &noInput;
    setup->phOut = out;
    setup->outDevice = deviceId;
    setup->flags = o.device.empty() ? MSF_OUTONLY : (MSF_USEID | MSF_OUTONLY);
    midiSetup(owner, setup);
    if (!*out) {
        usageError(textOutputNotOpened);
        return exitFailed;
    }
    if (int rc = waitForListener(o, *out)) {
        closeOutput(owner, setup);
        return rc;
    }
    return exitOk;
}

void closeOutput(win::HWND owner, midiSetup_tag* setup) {
    setup->flags = MSF_CLOSE | MSF_OUTONLY;
    midiSetup(owner, setup);
}

} // namespace orvtool
