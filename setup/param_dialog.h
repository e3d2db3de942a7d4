// The parameter dialogs 100..105, one per entry kind. They share the field machinery here: an
// edit box 100+n, spin arrows 200+n and a check box 300+n per value slot n of the working entry;
// what each dialog adds comes from its ParamDialogKind (param_dialog_kind.h).
#pragma once

#include "dialog_object.h"
#include "param_dialog_seam.h"
#include "setting_entry.h"

#include <win/types.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace orvialst {

// The field triple of value slot n: its edit box, spin arrows and check box.
constexpr int editOf(int slotIndex) {
    return 100 + slotIndex;
}
constexpr int spinOf(int slotIndex) {
    return 200 + slotIndex;
}
constexpr int checkOf(int slotIndex) {
    return 300 + slotIndex;
}

// The slot of a field's edit box.
constexpr int slotOfEdit(int editId) {
    return editId - 100;
}

// Dialog 102's second column: the voices of part address p in edit box voicesEditOf(p), after
// the sixteen slots' ones; the one check box of the voice reserve stands for them all.
constexpr int voicesEditOf(int part) {
    return editOf(orvgs::slotCount) + part;
}
inline constexpr int idReserveBox = checkOf(orvgs::slotCount);

// Controls every parameter dialog has besides the field triples.
inline constexpr int idKeyField = 115;   // the entry's key: channel, drum note or reverb type
inline constexpr int idSendButton = 500; // "Senden": the dialog's values to the device now

class ParamDialog final : public DialogObject {
  public:
    explicit ParamDialog(int kind) : DialogObject(kind) {}
    ~ParamDialog();

    void init() override;
    std::int16_t command(int id, win::HWND control, win::UINT code) override;
    std::int16_t collect() override;
    std::int16_t scroll(int editId, win::UINT code) override;
    void showNoteName() override;

    void setField(int editId, int value);
    // The edit box's number when its whole text is one and this dialog accepts it there;
    // nothing when refused, the message then already shown.
    std::optional<int> checkField(int editId);
    // A ticked slot's field plus offset into values; false when the field is refused. An
    // unticked slot stays as it is.
    bool collectTicked(int slotIndex, int offset, std::int16_t* values);
};

// The parameter dialog DLGSETPROC serves, from its WM_INITDIALOG until its window goes.
extern ParamDialog* boundParamDialog;

// The program's dialogs for the main window; nullptr when the window cannot be made.
std::unique_ptr<OpenParamDialog> makeProgramParamDialog(int kind, win::HWND mainWindow);

// Puts a parameter dialog where the layout wants it: over the list, with only its fields
// showing, in the large layout; beside the narrow window, whole, in the small one.
void placeParamDialog(win::HWND dialog);

} // namespace orvialst
