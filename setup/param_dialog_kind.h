// What each parameter dialog adds to the shared steps of ParamDialog: its defaults, how it shows
// the dialog-specific slots of an existing entry, how it collects them and what its own controls
// do. ParamDialog looks the hooks up by its dialogId; the shared field groups are filled and
// collected around them.
#pragma once

#include <win/types.h>

#include <cstdint>
#include <optional>

namespace orvialst {

class ParamDialog;

struct ParamDialogKind {
    int kind;
    // What the key field shows again after a text that is no number.
    int keyFieldReset;
    void (*fillDefaults)(ParamDialog& d);
    // Shows the dialog's own slots of an existing entry, before the groups; may be null.
    void (*show)(ParamDialog& d, const std::int16_t* values);
    // Collects the dialog's own slots before the groups: collectDone, collectTooManyVoices or
    // collectRefused (param_dialog_seam.h); may be null.
    int (*collect)(ParamDialog& d, std::int16_t* values);
    // The notifications of controls the shared steps leave alone; may be null.
    void (*control)(ParamDialog& d, int id, win::UINT code);
    // The drum dialog's note name under the note field; null for the others.
    void (*showNoteName)(ParamDialog& d);
};

// The hooks of a kind 100..105; nullptr for any other.
const ParamDialogKind* paramDialogKind(int kind);

extern const ParamDialogKind channelDialog; // channel_dialog.cpp
extern const ParamDialogKind tuningDialog;  // channel_dialog.cpp
extern const ParamDialogKind drumNoteDialog;
extern const ParamDialogKind assignDialog;
extern const ParamDialogKind reverbDialog;
extern const ParamDialogKind chorusDialog; // reverb_dialog.cpp

// The whole text as a signed decimal number, as checkField reads an edit box: leading white
// space, a sign, digits, nothing after. Far beyond 16 bits it stays outside every range.
std::optional<long> parseDialogNumber(const char* text);

} // namespace orvialst
