// The device set-up's choice dialog: filling its lists and taking the choice.
#include "setup_dialog.h"

#include "device_direction.h"
#include "kxmidi/midi_output.h"
#include "library.h"
#include "setup_texts.h"

#include <win/bwcc.h>
#include <win/mmsystem.h>
#include <win/user.h>

#include <map>
#include <optional>

namespace kxmidi {

namespace {

// What an open choice dialog remembers: the caller's record and the device counts its lists
// were filled with. Kept per dialog window, so that a second choice dialog opened from another
// window while the first is still up cannot make the first act on the wrong record.
struct OpenDialog {
    midiSetup_tag* setup = nullptr;
    win::UINT inCount = 0;
    win::UINT outCount = 0;
};

std::map<win::HWND, OpenDialog>& openDialogs() {
    static std::map<win::HWND, OpenDialog> dialogs;
    return dialogs;
}

OpenDialog* dialogState(win::HWND dialog) {
    auto& dialogs = openDialogs();
    const auto it = dialogs.find(dialog);
    return it != dialogs.end() ? &it->second : nullptr;
}

void endDialog(win::HWND dialog, int result) {
    openDialogs().erase(dialog);
    win::EndDialog(dialog, result);
}

bool oneDirection(const midiSetup_tag& setup) {
    return (setup.flags & (MSF_INONLY | MSF_OUTONLY)) != 0;
}

int listOf(const midiSetup_tag& setup, const DeviceDirection& direction) {
    return &direction == &outputDirection && !oneDirection(setup) ? outputList : firstList;
}

win::LRESULT addEntry(win::HWND dialog, int list, const char* text) {
    return win::SendDlgItemMessage(dialog, list, win::LB_ADDSTRING, 0,
                                   reinterpret_cast<win::LPARAM>(text));
}

// Entry k + 1 stands for device id k; the MIDI Mapper, if it answers, comes after them.
win::UINT fillList(win::HWND dialog, int list, const DeviceDirection& direction) {
    const win::UINT count = direction.count();
    for (win::UINT id = 0; id < count; ++id) {
        char name[win::MAXPNAMELEN] = {};
        addEntry(dialog, list,
                 direction.name(id, name) == win::MMSYSERR_NOERROR ? name : brokenDriverEntry);
    }
    if (direction.hasMapper) {
        char name[win::MAXPNAMELEN] = {};
        if (direction.name(win::MIDI_MAPPER, name) == win::MMSYSERR_NOERROR)
            addEntry(dialog, list, name);
    }
    return count;
}

// The entry that shows the caller's device: the open one, else with MSF_USEID the recorded one.
int entryToSelect(win::HWND dialog, const midiSetup_tag& setup, const DeviceDirection& direction,
                  win::UINT count) {
    const win::HANDLE handle = openHandle(setup, direction);
    win::UINT id = 0;
    if (handle != 0) {
        const win::MMRESULT result = direction.getId(handle, &id);
        if (result != win::MMSYSERR_NOERROR) {
            midiError(dialog, result);
            return 0;
        }
    } else if (setup.flags & MSF_USEID) {
        id = setup.*direction.device;
    } else {
        return 0;
    }
    // The device as it was chosen, by its name: its id may stand for another port by now.
    const std::optional<win::UINT> now = currentDevice(setup, direction, id);
    if (!now) return 0;
    id = *now;
    if (direction.hasMapper && id == win::MIDI_MAPPER) return count + 1;
    // An id the table does not hold (MS_NODEVICE among them) shows as no device.
    if (id >= count) return 0;
    return id + 1;
}

void fillAndSelect(win::HWND dialog, const midiSetup_tag& setup, const DeviceDirection& direction,
                   win::UINT& count) {
    const int list = listOf(setup, direction);
    count = fillList(dialog, list, direction);
    win::SendDlgItemMessage(
        dialog, list, win::LB_SETCURSEL,
        static_cast<win::WPARAM>(entryToSelect(dialog, setup, direction, count)), 0);
}

void initialise(win::HWND dialog, midiSetup_tag* setup) {
    OpenDialog& state = openDialogs()[dialog];
    state = {setup, 0, 0};
    if (setup->flags & MSF_INONLY)
        win::SetWindowText(dialog, inputCaption);
    else if (setup->flags & MSF_OUTONLY)
        win::SetWindowText(dialog, outputCaption);

    addEntry(dialog, firstList, noDeviceEntry);
    if (!oneDirection(*setup)) addEntry(dialog, outputList, noDeviceEntry);
    if ((setup->flags & MSF_OUTONLY) == 0)
        fillAndSelect(dialog, *setup, inputDirection, state.inCount);
    if (setup->flags & MSF_INONLY) return;
    fillAndSelect(dialog, *setup, outputDirection, state.outCount);
}

// false when the device could not be closed; the error has been shown.
bool closeChosen(win::HWND dialog, midiSetup_tag& setup, const DeviceDirection& direction) {
    const win::HANDLE handle = openHandle(setup, direction);
    if (handle == 0) return true;
    const win::MMRESULT result = direction.close(handle);
    if (result != win::MMSYSERR_NOERROR) {
        midiError(dialog, result);
        return false;
    }
    clearHandle(setup, direction);
    return true;
}

// Records the list's choice and opens it; false when the dialog must stay open.
bool takeChoice(win::HWND dialog, midiSetup_tag& setup, const DeviceDirection& direction,
                win::UINT count) {
    const win::LRESULT entry =
        win::SendDlgItemMessage(dialog, listOf(setup, direction), win::LB_GETCURSEL, 0, 0);
    if (entry <= 0) {
        setup.*direction.device = MS_NODEVICE;
        rememberDevice(setup, direction, MS_NODEVICE);
        return true;
    }
    const win::UINT id = direction.hasMapper && entry == count + 1
                             ? win::MIDI_MAPPER
                             : static_cast<win::UINT>(entry - 1);
    setup.*direction.device = id;
    rememberDevice(setup, direction, id);
    if (setup.flags & MSF_CHOOSEONLY) return true;
    const win::MMRESULT result = openDevice(setup, direction, id);
    if (result == win::MMSYSERR_NOERROR) return true;
    midiError(dialog, result);
    if (result != win::MMSYSERR_INVALHANDLE) return false;
    clearHandle(setup, direction);
    return true;
}

void accept(win::HWND dialog, const OpenDialog& state) {
    midiSetup_tag& setup = *state.setup;
    const win::UINT flags = setup.flags;
    const bool chooseOnly = (flags & MSF_CHOOSEONLY) != 0;
    if ((flags & MSF_OUTONLY) == 0 && !chooseOnly && !closeChosen(dialog, setup, inputDirection))
        return;
    if ((flags & MSF_INONLY) == 0 && !chooseOnly && !closeChosen(dialog, setup, outputDirection))
        return;
    if ((flags & MSF_INONLY) == 0 && !takeChoice(dialog, setup, outputDirection, state.outCount))
        return;
    if ((flags & MSF_OUTONLY) == 0 && !takeChoice(dialog, setup, inputDirection, state.inCount))
        return;
    endDialog(dialog, 1);
}

} // namespace

int runSetupDialog(win::HWND hwnd, midiSetup_tag* setup) {
    const win::UINT templateId = oneDirection(*setup) ? oneListDialog : twoListDialog;
    const auto proc = reinterpret_cast<win::DLGPROC>(
        win::MakeProcInstance(reinterpret_cast<win::FARPROC>(SETPROC), libInstance));
    const int result = win::BWCCDialogBoxParam(libInstance, win::MAKEINTRESOURCE(templateId), hwnd,
                                               proc, reinterpret_cast<win::LPARAM>(setup));
    win::FreeProcInstance(reinterpret_cast<win::FARPROC>(proc));
    // A dialog that could not be made chose nothing.
    return result == -1 ? 0 : result;
}

} // namespace kxmidi

extern "C" {

win::BOOL SETPROC(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    using namespace kxmidi;
    switch (message) {
    case win::WM_INITDIALOG:
        // Without a record there is nothing to choose for.
        if (lParam == 0)
            win::EndDialog(dialog, 0);
        else
            initialise(dialog, reinterpret_cast<midiSetup_tag*>(lParam));
        return win::TRUE;
    case win::WM_DESTROY:
        openDialogs().erase(dialog);
        return win::FALSE;
    case win::WM_COMMAND: {
        OpenDialog* state = dialogState(dialog);
        if (state == nullptr) return win::TRUE;
        const bool doubleClick = wParam == firstList && win::HIWORD(lParam) == win::LBN_DBLCLK;
        if (wParam == win::IDOK || doubleClick)
            accept(dialog, *state);
        else if (wParam == win::IDCANCEL)
            endDialog(dialog, 0);
        return win::TRUE;
    }
    default:
        return win::FALSE;
    }
}

} // extern "C"
