// The drum set-up dialog: drum channel, the card flag and the nine pad notes of one keyboard
// window. Pad notes are changed in a working copy that reaches the record only with OK.
#include "drum_dialog.h"

#include "library.h"

#include "kxmidi/keyboard.h"

#include <win/kernel.h>
#include <win/user.h>

#include <cstring>
#include <string>

namespace kxmidi {

namespace {

// The dialog is modal to its keyboard window, so one at a time is all there can be.
struct DrumWork {
    keyWindow_tag* key = nullptr;
    short notes[9] = {};
};
DrumWork work;

win::LRESULT send(win::HWND dialog, int id, win::UINT message, win::WPARAM wParam,
                  win::LPARAM lParam = 0) {
    return win::SendDlgItemMessage(dialog, id, message, wParam, lParam);
}

void add(win::HWND dialog, int id, const char* text) {
    send(dialog, id, win::CB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(text));
}

void fillNumbers(win::HWND dialog, int id, int count) {
    for (int n = 1; n <= count; ++n)
        add(dialog, id, std::to_string(n).c_str());
}

// An index outside a list (a note without a name) leaves that list with no selection.
void select(win::HWND dialog, int id, int entry) {
    send(dialog, id, win::CB_SETCURSEL, static_cast<win::WPARAM>(entry));
}

int selected(win::HWND dialog, int id) {
    return static_cast<int>(send(dialog, id, win::CB_GETCURSEL, 0));
}

void showNoteOf(win::HWND dialog, int pad) {
    const int note = work.notes[pad];
    select(dialog, noteNameList, note - firstNamedNote);
    select(dialog, noteNumberList, note);
}

void showNoteList(win::HWND dialog) {
    win::ShowWindow(win::GetDlgItem(dialog, noteNumberList), win::SW_HIDE);
    win::ShowWindow(win::GetDlgItem(dialog, noteNameList), win::SW_HIDE);
    const bool byName = win::IsDlgButtonChecked(dialog, cardCheck) != 0;
    win::ShowWindow(win::GetDlgItem(dialog, byName ? noteNameList : noteNumberList), win::SW_SHOW);
}

void initialise(win::HWND dialog, keyWindow_tag* k) {
    work.key = k;
    std::memcpy(work.notes, k->padNote, sizeof work.notes);

    win::CheckDlgButton(dialog, cardCheck, k->soundCard ? 1 : 0);
    win::ShowWindow(win::GetDlgItem(dialog, k->soundCard ? noteNumberList : noteNameList),
                    win::SW_HIDE);

    fillNumbers(dialog, drumChannelList, 16);
    fillNumbers(dialog, padList, 9);
    fillNumbers(dialog, noteNumberList, 128);
    for (int note = firstNamedNote; note <= lastNamedNote; ++note) {
        char name[64] = {};
        win::LoadString(libInstance, static_cast<win::UINT>(note), name, sizeof name);
        add(dialog, noteNameList, name);
    }

    select(dialog, drumChannelList, k->drumChannel);
    select(dialog, padList, 0);
    showNoteOf(dialog, 0);
}

// A note chosen in one list goes to the selected pad's working note and into the other list.
void noteChosen(win::HWND dialog, int list) {
    const int pad = selected(dialog, padList);
    const int entry = selected(dialog, list);
    if (pad < 0 || pad >= 9 || entry < 0) return;
    const int note = list == noteNumberList ? entry : entry + firstNamedNote;
    work.notes[pad] = static_cast<short>(note);
    if (list == noteNumberList)
        select(dialog, noteNameList, note - firstNamedNote);
    else
        select(dialog, noteNumberList, note);
}

void accept(win::HWND dialog) {
    keyWindow_tag* k = work.key;
    k->soundCard = win::IsDlgButtonChecked(dialog, cardCheck) ? 1 : 0;
    std::memcpy(k->padNote, work.notes, sizeof k->padNote);
    const int channel = selected(dialog, drumChannelList);
    if (channel >= 0) k->drumChannel = static_cast<short>(channel);
}

void end(win::HWND dialog) {
    work.key = nullptr;
    win::EndDialog(dialog, 0); // the caller does not look at it
}

void command(win::HWND dialog, win::WPARAM id, win::UINT code) {
    switch (id) {
    case cardCheck:
        if (code == win::BN_CLICKED) showNoteList(dialog);
        break;
    case padList:
        if (code == win::CBN_SELCHANGE) {
            const int pad = selected(dialog, padList);
            if (pad >= 0 && pad < 9) showNoteOf(dialog, pad);
        }
        break;
    case noteNumberList:
    case noteNameList:
        if (code == win::CBN_SELCHANGE) noteChosen(dialog, static_cast<int>(id));
        break;
    case win::IDOK:
        accept(dialog);
        end(dialog);
        break;
    case win::IDCANCEL:
        end(dialog);
        break;
    default:
        break;
    }
}

} // namespace

win::BOOL DRUMPROC(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    switch (message) {
    case win::WM_INITDIALOG:
        // The keyboard window hands its record over; without one there is nothing to set up.
        if (auto* k = reinterpret_cast<keyWindow_tag*>(lParam))
            initialise(dialog, k);
        else
            end(dialog);
        return win::TRUE;
    case win::WM_COMMAND:
        if (work.key) command(dialog, wParam, win::HIWORD(lParam));
        return win::TRUE;
    case win::WM_DESTROY:
        work.key = nullptr;
        return win::FALSE;
    default:
        return win::FALSE;
    }
}

} // namespace kxmidi
