// Dialog 100 "Kanal" and dialog 103 "Abstimmen". The channel dialog edits one MIDI channel's
// part; the tuning dialog the master tuning. Both show the coarse and fine tuning with their
// offsets; the channel dialog adds its key field, two check boxes and the pitch-bend range.
#include "param_dialog.h"
#include "param_dialog_kind.h"

#include "setting_entry.h"

#include <win/user.h>

#include <utility>

using namespace orvgs;

namespace orvialst {

using namespace win;

namespace {

constexpr int resetControllersBox = 113;
constexpr int activatableBox = 114; // disabled by the template, above the visible area

constexpr std::int16_t tuneOffset = 64, fineOffset = 1024;

void showTuning(ParamDialog& d, const std::int16_t* v) {
    if (v[slot::coarseTune] != notSet) {
        CheckDlgButton(d.hDlg, checkOf(slot::coarseTune), 1);
        d.setField(editOf(slot::coarseTune), v[slot::coarseTune] - tuneOffset);
    }
    if (v[slot::fineTune] != notSet) {
        CheckDlgButton(d.hDlg, checkOf(slot::fineTune), 1);
        d.setField(editOf(slot::fineTune), v[slot::fineTune] - fineOffset);
    }
}

int collectTuning(ParamDialog& d, std::int16_t* v) {
    if (!d.collectTicked(slot::coarseTune, tuneOffset, v)) return collectRefused;
    if (!d.collectTicked(slot::fineTune, fineOffset, v)) return collectRefused;
    return collectDone;
}

void channelDefaults(ParamDialog& d) {
    CheckDlgButton(d.hDlg, resetControllersBox, 0);
    CheckDlgButton(d.hDlg, activatableBox, 0);
    for (const auto& [edit, value] : {std::pair{idKeyField, 1},
                                      {editOf(slot::modLfoRate), 0},
                                      {editOf(slot::modLfoPitch), 10},
                                      {editOf(slot::pitchBendRange), 2},
                                      {editOf(slot::cafAmplitude), 0},
                                      {editOf(slot::cafLfoPitch), 0},
                                      {editOf(slot::cafLfoRate), 0},
                                      {editOf(slot::cafTvfCutoff), 0},
                                      {editOf(slot::coarseTune), 0},
                                      {editOf(slot::fineTune), 0}})
        d.setField(edit, value);
}

void showChannel(ParamDialog& d, const std::int16_t* v) {
    d.setField(idKeyField, v[slot::channel]);
    if (v[slot::activatable] != notSet) CheckDlgButton(d.hDlg, activatableBox, 1);
    if (v[slot::resetControllers] != notSet) CheckDlgButton(d.hDlg, resetControllersBox, 1);
    showTuning(d, v);
}

// The pitch field (slot 11) sits in the unsigned group, but the channel dialog collects it
// itself, before the tuning.
int collectChannel(ParamDialog& d, std::int16_t* v) {
    const std::optional<int> channel = d.checkField(idKeyField);
    if (!channel) return collectRefused;
    v[slot::channel] = static_cast<std::int16_t>(*channel);
    v[slot::activatable] = IsDlgButtonChecked(d.hDlg, activatableBox) ? 0 : notSet;
    v[slot::resetControllers] = IsDlgButtonChecked(d.hDlg, resetControllersBox) ? 0 : notSet;
    if (!d.collectTicked(slot::pitchBendRange, 0, v)) return collectRefused;
    return collectTuning(d, v);
}

void tuningDefaults(ParamDialog& d) {
    d.setField(editOf(slot::coarseTune), 0);
    d.setField(editOf(slot::fineTune), 0);
}

} // namespace

const ParamDialogKind channelDialog{
    kindChannel, 1, channelDefaults, showChannel, collectChannel, nullptr, nullptr,
};

const ParamDialogKind tuningDialog{
    kindTuning, 0, tuningDefaults, showTuning, collectTuning, nullptr, nullptr,
};

} // namespace orvialst
