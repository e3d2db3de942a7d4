// Dialog 101 "Schlagzeug": one note of the drum part. Besides the field triples it names the
// chosen note under the note field. The keyboard window finds this dialog by its window text
// and reads edit 115 as a plain number, so both stay as they are.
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

constexpr int noteEdit = idKeyField;
constexpr int noteName = 127;
constexpr int defaultNote = 50;

// The note while the user types, read as checkField reads it but without any message.
std::optional<long> typedNote(HWND dlg) {
    char text[20] = {};
    GetDlgItemText(dlg, noteEdit, text, 20);
    return parseDialogNumber(text);
}

void showNoteName(ParamDialog& d) {
    char name[50] = {};
    if (const std::optional<long> note = typedNote(d.hDlg);
        note && *note >= firstDrumNote && *note <= lastDrumNote)
        LoadString(programInstance(), static_cast<UINT>(*note), name, 50);
    SetDlgItemText(d.hDlg, noteName, name);
}

void fillDefaults(ParamDialog& d) {
    d.setField(noteEdit, defaultNote);
    showNoteName(d);
    for (const auto& [slotIndex, value] : {std::pair{slot::drumPan, 0},
                                           {slot::drumPitch, 0},
                                           {slot::drumLevel, 127},
                                           {slot::drumReverbSend, 80},
                                           {slot::drumChorusSend, 80}})
        d.setField(editOf(slotIndex), value);
}

void show(ParamDialog& d, const std::int16_t* values) {
    d.setField(noteEdit, values[slot::note]);
    showNoteName(d);
}

int collect(ParamDialog& d, std::int16_t* values) {
    const std::optional<int> note = d.checkField(noteEdit);
    if (!note) return collectRefused;
    values[slot::note] = static_cast<std::int16_t>(*note);
    return collectDone;
}

// The name follows the user's typing; text the program sets is named where it sets it.
void control(ParamDialog& d, int id, UINT code) {
    if (id == noteEdit && code == EN_CHANGE) showNoteName(d);
}

} // namespace

const ParamDialogKind drumNoteDialog{
    kindDrum, defaultNote, fillDefaults, show, collect, control, showNoteName,
};

} // namespace orvialst
