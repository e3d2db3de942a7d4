// midiSetup: choosing, opening and closing the devices, with the dialog or without it.
#include "kxmidi/midi_setup.h"
#include "device_direction.h"
#include "kxmidi/midi_output.h"
#include "midi_texts.h"
#include "setup_dialog.h"
#include "setup_texts.h"

#include <win/bwcc.h>
#include <win/mmsystem.h>
#include <win/user.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kxmidi::DeviceDirection;

// The automatic opening of one direction: its device functions and what it says and answers.
struct AutoOpening {
    const DeviceDirection& direction;
    const char* alreadyOpenText;
    const char* chosenFailedText;
    const char* noneChosenText;
    const char* cardMissingText;
    const char* nothingOpenedText;
    int found; // the card (or the requested device) is open or was found
    int wantsDialog;
    bool throughPortsLast; // an output is heard: a port that only forwards comes after the rest
};

const AutoOpening inputOpening{
    .direction = kxmidi::inputDirection,
    .alreadyOpenText = kxmidi::inputAlreadyOpenText,
    .chosenFailedText = kxmidi::inputChosenFailedText,
    .noneChosenText = kxmidi::inputNoneChosenText,
    .cardMissingText = kxmidi::inputCardMissingText,
    .nothingOpenedText = kxmidi::noInputOpenedText,
    .found = 1,
    .wantsDialog = 0x100,
    .throughPortsLast = false,
};

const AutoOpening outputOpening{
    .direction = kxmidi::outputDirection,
    .alreadyOpenText = kxmidi::outputAlreadyOpenText,
    .chosenFailedText = kxmidi::outputChosenFailedText,
    .noneChosenText = kxmidi::outputNoneChosenText,
    .cardMissingText = kxmidi::outputCardMissingText,
    .nothingOpenedText = kxmidi::noOutputOpenedText,
    .found = 2,
    .wantsDialog = 0x200,
    .throughPortsLast = true,
};

bool askYes(win::HWND hwnd, const char* text, win::UINT icon) {
    return win::BWCCMessageBox(hwnd, text, kxmidi::errorCaption, win::MB_YESNO | icon) ==
           win::IDYES;
}

// A port that only forwards to others ("Midi Through Port-0" on every ALSA sequencer) plays
// nothing by itself: a device that sounds, such as the sound module, is taken before it.
bool forwardsOnly(const char* name) {
    constexpr std::string_view through = "through";
    const std::string_view text(name);
    for (std::size_t at = 0; at + through.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < through.size() &&
               std::tolower(static_cast<unsigned char>(text[at + i])) == through[i])
            ++i;
        if (i == through.size()) return true;
    }
    return false;
}

// The sound module's refusal, kept so that "nothing opened" can say why the module did not play.
bool opens(midiSetup_tag& setup, const AutoOpening& side, win::UINT deviceId,
           win::MMRESULT* refused = nullptr) {
    const win::MMRESULT result = kxmidi::openDevice(setup, side.direction, deviceId);
    if (result == win::MIDIERR_NOAUDIO && refused) *refused = result;
    if (result != win::MMSYSERR_NOERROR) return false;
    setup.*side.direction.device = deviceId;
    kxmidi::rememberDevice(setup, side.direction, deviceId);
    return true;
}

std::string nothingOpened(const AutoOpening& side, win::MMRESULT refused) {
    std::string text = side.nothingOpenedText;
    char why[1024] = {};
    if (refused != win::MMSYSERR_NOERROR &&
        win::midiOutGetErrorText(refused, why, sizeof why) == win::MMSYSERR_NOERROR && why[0])
        text += std::string("\n\n") + why;
    return text;
}

// Closes what the caller has open in this direction, after asking unless told to close.
// false when the caller's device stays open (the user said no or the close failed).
bool closeOpenDevice(win::HWND hwnd, midiSetup_tag& setup, const AutoOpening& side) {
    const win::HANDLE handle = kxmidi::openHandle(setup, side.direction);
    if (handle == 0) return true;
    if ((setup.flags & MSF_CLOSE) == 0 && !askYes(hwnd, side.alreadyOpenText, win::MB_ICONQUESTION))
        return false;
    const win::MMRESULT result = side.direction.close(handle);
    if (result != win::MMSYSERR_NOERROR) {
        midiError(hwnd, result);
        // The device no longer knows the handle, so the caller's variable is stale.
        if (result == win::MMSYSERR_INVALHANDLE) kxmidi::clearHandle(setup, side.direction);
        return false;
    }
    kxmidi::clearHandle(setup, side.direction);
    return true;
}

// 'found', 'wantsDialog' or 0 (also after opening a fallback device).
int openAutomatically(win::HWND hwnd, midiSetup_tag& setup, const AutoOpening& side) {
    const DeviceDirection& direction = side.direction;
    const win::UINT flags = setup.flags;

    if ((flags & MSF_FINDONLY) == 0 && !closeOpenDevice(hwnd, setup, side)) return 0;
    if (flags & MSF_CLOSE) return 0;

    if (flags & MSF_USEID) {
        const win::UINT recorded = setup.*direction.device;
        // Nothing was chosen: said as such, not as a device that failed.
        if (recorded == MS_NODEVICE)
            return askYes(hwnd, side.noneChosenText, win::MB_ICONQUESTION) ? side.wantsDialog : 0;
        // The device that was chosen, wherever it stands now; one that is gone opens as none.
        const std::optional<win::UINT> now = kxmidi::currentDevice(setup, direction, recorded);
        const win::MMRESULT opened =
            now ? kxmidi::openDevice(setup, direction, *now) : win::MMSYSERR_BADDEVICEID;
        if (opened == win::MMSYSERR_NOERROR) {
            setup.*direction.device = *now;
            kxmidi::rememberDevice(setup, direction, *now);
            return side.found;
        }
        // Only the sound module knows why it cannot play (no audio, no SoundFont): that is told.
        if (opened == win::MIDIERR_NOAUDIO) midiError(hwnd, opened);
        return askYes(hwnd, side.chosenFailedText, win::MB_ICONEXCLAMATION) ? side.wantsDialog : 0;
    }

    std::optional<win::UINT> cardId;
    std::optional<win::UINT> mpuId;
    std::vector<win::UINT> throughPorts;
    const win::UINT count = direction.count();
    for (win::UINT id = 0; id < count; ++id) {
        char name[win::MAXPNAMELEN] = {};
        if (direction.name(id, name) != win::MMSYSERR_NOERROR) continue;
        if (std::strcmp(name, kxmidi::cardName) == 0) {
            if (flags & MSF_FINDONLY) {
                setup.*direction.device = id;
                kxmidi::rememberDevice(setup, direction, id);
                return side.found;
            }
            cardId = id; // with two cards the later one is used
        } else if (std::strcmp(name, kxmidi::mpuName) == 0) {
            mpuId = id;
        } else if (side.throughPortsLast && forwardsOnly(name)) {
            throughPorts.push_back(id);
        }
    }

    if (cardId && opens(setup, side, *cardId)) return side.found;
    // Looked for and not found, the card is not taken as chosen: until the user chooses, no
    // device is, and a send says so instead of going to whatever stands first.
    if (flags & MSF_FINDONLY) {
        setup.*direction.device = MS_NODEVICE;
        kxmidi::rememberDevice(setup, direction, MS_NODEVICE);
    }
    if (flags & (MSF_CARDONLY | MSF_FINDONLY))
        return askYes(hwnd, side.cardMissingText, win::MB_ICONQUESTION) ? side.wantsDialog : 0;
    win::MMRESULT refused = win::MMSYSERR_NOERROR;
    if (mpuId && opens(setup, side, *mpuId, &refused)) return 0;
    for (win::UINT id = 0; id < count; ++id) {
        if (id == cardId || id == mpuId) continue;
        if (std::find(throughPorts.begin(), throughPorts.end(), id) != throughPorts.end()) continue;
        if (opens(setup, side, id, &refused)) return 0;
    }
    for (win::UINT id : throughPorts)
        if (opens(setup, side, id, &refused)) return 0;
    if (direction.hasMapper && opens(setup, side, win::MIDI_MAPPER, &refused)) return 0;
    win::BWCCMessageBox(hwnd, nothingOpened(side, refused).c_str(), kxmidi::errorCaption,
                        win::MB_OK | win::MB_ICONEXCLAMATION);
    return 0;
}

} // namespace

extern "C" {

int midiSetup(win::HWND hwnd, midiSetup_tag* setup) {
    if (setup == nullptr) return 0;
    if ((setup->flags & MSF_DIALOG) == 0) {
        int r = 0;
        if ((setup->flags & MSF_OUTONLY) == 0) r += openAutomatically(hwnd, *setup, inputOpening);
        if ((setup->flags & MSF_INONLY) == 0) r += openAutomatically(hwnd, *setup, outputOpening);
        if (r < 0x100) return r;
        // The dialog then offers only the direction that asked; when both asked it offers both.
        const int asking = r & 0x300;
        if ((setup->flags & (MSF_INONLY | MSF_OUTONLY)) == 0 &&
            (asking == 0x100 || asking == 0x200))
            setup->flags |= static_cast<win::UINT>(asking);
    }
    return kxmidi::runSetupDialog(hwnd, setup);
}

} // extern "C"
