// Dialog 101 "Schlagzeug": one note of the drum part. Besides the field triples it names the
// chosen note under the note field. The keyboard window finds this dialog by its window text
// and reads edit 115 as a plain number, so both stay as they are.
#include "param_dialog.h"
#include "param_dialog_parts.h"

#include "instance.h"
#include "resources/strings.h"
#include "setting_entry.h"

#include <win/user.h>

#include <cctype>

using namespace win;

namespace {

constexpr int noteEdit = 115;
constexpr int noteName = 127;
constexpr int defaultNote = 50;

// The note while the user types: a whole decimal number as checkField takes it, no message.
int typedNote(HWND dlg) {
    char text[20] = {};
    GetDlgItemText(dlg, noteEdit, text, 20);
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
    long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        if (value < 1000000) value = value * 10 + (*p - '0');
    if (*p || negative) return -1;
    return static_cast<int>(value);
}

} // namespace

namespace drum_note_dialog {

void showNoteName(ParamDialog& d) {
    char name[50] = {};
    if (const int note = typedNote(d.hDlg); note >= firstDrumNote && note <= lastDrumNote)
        LoadString(programInstance(), static_cast<UINT>(note), name, 50);
    SetDlgItemText(d.hDlg, noteName, name);
}

void fillDefaults(ParamDialog& d) {
    d.setField(noteEdit, defaultNote);
    showNoteName(d);
    for (const auto& [edit, value] :
         {std::pair{102, 0}, {101, 0}, {109, 127}, {111, 80}, {110, 80}})
        d.setField(edit, value);
}

void show(ParamDialog& d, const std::int16_t* values) {
    d.setField(noteEdit, values[slot::note]);
    showNoteName(d);
}

bool collect(ParamDialog& d, std::int16_t* values) {
    const std::optional<int> note = d.checkField(noteEdit);
    if (!note) return false;
    values[slot::note] = static_cast<std::int16_t>(*note);
    return true;
}

} // namespace drum_note_dialog

void ParamDialog::showNoteName() {
    if (dialogId == kindDrum) drum_note_dialog::showNoteName(*this);
}
