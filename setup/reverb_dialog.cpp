// Dialog 104 "Hall / Echo" and dialog 105 "Chorus". The reverb type is a drop-down list whose
// item index is the type; the two echo parameters mean something only for the echo types 6 and
// 7, so their controls are offered only then.
#include "param_dialog.h"
#include "param_dialog_kind.h"

#include "instance.h"
#include "resources/strings.h"
#include "setting_entry.h"

#include <win/user.h>

using namespace orvgs;

namespace orvialst {

using namespace win;

namespace {

constexpr int typeList = idKeyField;
constexpr int typeCount = 8;
constexpr int defaultType = 4; // "Halle 2"
constexpr int firstEchoType = 6;

void enableEchoControls(HWND dlg, bool on) {
    constexpr int delay = slot::reverbDelayTime, feedback = slot::reverbFeedback;
    for (const int id : {editOf(delay), editOf(feedback), spinOf(delay), spinOf(feedback),
                         checkOf(delay), checkOf(feedback)})
        EnableWindow(GetDlgItem(dlg, id), on ? TRUE : FALSE);
}

void selectType(HWND dlg, int type) {
    SendDlgItemMessage(dlg, typeList, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
}

void reverbDefaults(ParamDialog& d) {
    for (int type = 0; type < typeCount; ++type) {
        char name[20] = {};
        LoadString(programInstance(), static_cast<UINT>(reverbTypeNames + type), name, 20);
        SendDlgItemMessage(d.hDlg, typeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendDlgItemMessage(d.hDlg, typeList, WM_SETREDRAW, TRUE, 0);
    selectType(d.hDlg, defaultType);
    for (const auto& [slotIndex, value] : {std::pair{slot::reverbLevel, 64},
                                           {slot::reverbTime, 64},
                                           {slot::reverbDelayTime, 64},
                                           {slot::reverbFeedback, 0}})
        d.setField(editOf(slotIndex), value);
    enableEchoControls(d.hDlg, false);
}

// A type outside the list selects nothing (CB_SETCURSEL refuses it), which OK then waits on.
void show(ParamDialog& d, const std::int16_t* values) {
    const int type = values[slot::reverbType];
    selectType(d.hDlg, type);
    enableEchoControls(d.hDlg, type >= firstEchoType);
}

void typeChosen(ParamDialog& d) {
    const LRESULT type = SendDlgItemMessage(d.hDlg, typeList, CB_GETCURSEL, 0, 0);
    if (type == CB_ERR) return;
    const bool echo = type >= firstEchoType;
    // A freshly chosen echo type starts without echo values: the user sets them anew.
    if (echo) {
        CheckDlgButton(d.hDlg, checkOf(slot::reverbDelayTime), 0);
        CheckDlgButton(d.hDlg, checkOf(slot::reverbFeedback), 0);
    }
    enableEchoControls(d.hDlg, echo);
}

// Without a type the dialog waits, silently, for the user to choose one.
int collect(ParamDialog& d, std::int16_t* values) {
    const LRESULT type = SendDlgItemMessage(d.hDlg, typeList, CB_GETCURSEL, 0, 0);
    if (type == CB_ERR) return collectRefused;
    values[slot::reverbType] = static_cast<std::int16_t>(type);
    return collectDone;
}

void control(ParamDialog& d, int id, UINT code) {
    if (id == typeList && code == CBN_SELCHANGE) typeChosen(d);
}

// What a new chorus entry proposes, an audible chorus; not the card's block after a reset, whose
// level is 0 (the sound module's ChorusState).
void chorusDefaults(ParamDialog& d) {
    for (const auto& [slotIndex, value] : {std::pair{slot::chorusLevel, 64},
                                           {slot::chorusFeedback, 20},
                                           {slot::chorusDelay, 20},
                                           {slot::chorusRate, 3},
                                           {slot::chorusDepth, 20}})
        d.setField(editOf(slotIndex), value);
}

} // namespace

const ParamDialogKind reverbDialog{
    kindReverb, 0, reverbDefaults, show, collect, control, nullptr,
};

const ParamDialogKind chorusDialog{
    kindChorus, 0, chorusDefaults, nullptr, nullptr, nullptr, nullptr,
};

} // namespace orvialst
