// What each parameter dialog adds to the shared steps of ParamDialog: its defaults, how it shows
// the dialog-specific slots of an existing entry, and how it collects them. ParamDialog calls
// these by its dialogId; the shared field groups are filled and collected around them.
#pragma once

#include <cstdint>
#include <optional>

class ParamDialog;

// The whole text as a signed decimal number, as checkField reads an edit box: leading white
// space, a sign, digits, nothing after. Far beyond 16 bits it stays outside every range.
std::optional<long> parseDialogNumber(const char* text);

namespace drum_note_dialog {
void fillDefaults(ParamDialog& d);
void show(ParamDialog& d, const std::int16_t* values);
bool collect(ParamDialog& d, std::int16_t* values); // false: refused, already reported
void showNoteName(ParamDialog& d);
} // namespace drum_note_dialog

namespace assign_dialog {
void fillDefaults(ParamDialog& d);
void show(ParamDialog& d, const std::int16_t* values);
// 1 collected, 3 more than 26 voices in all, 0 a field refused and reported.
int collect(ParamDialog& d, std::int16_t* values);
} // namespace assign_dialog

namespace reverb_dialog {
void fillDefaults(ParamDialog& d);
void show(ParamDialog& d, const std::int16_t* values);
bool collect(ParamDialog& d, std::int16_t* values); // false also without a type, silently
void typeChosen(ParamDialog& d);                    // the list's CBN_SELCHANGE
} // namespace reverb_dialog

namespace chorus_dialog {
void fillDefaults(ParamDialog& d);
} // namespace chorus_dialog
