// The built-in control classes, registered once with the application.
#include "core/dialog_manager.h"
#include "core/text_fold.h"
#include "qt/control_hands.h"
#include "qt/widgets.h"

namespace win::detail {

// Declared here and not in a header; registerComboBox, for one, is defined beside its control in
// combobox.cpp.
void registerListBox();
void registerEdit();
void registerButtons();
void registerBorBtn();
void registerStatics();
void registerShade();
void registerComboBox();
void registerScrollBar();

void registerBuiltInControls() {
    registerListBox();
    registerEdit();
    registerButtons();
    registerBorBtn();
    registerStatics();
    registerShade();
    registerComboBox();
    registerScrollBar();
    registerDialogClasses();
}

// Class names are compared in folded case, so a window of class "COMBOBOX" matches "combobox". An
// unknown handle gives Other, just like an unlisted class.
ControlKind controlKindOf(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return ControlKind::Other;
    const std::string c = foldCase(w->className);
    if (c == "edit") return ControlKind::Edit;
    // The Bor check boxes and radio buttons count as buttons, while BorBtn has a kind of its own.
    if (c == "button" || c == "borcheck" || c == "borradio") return ControlKind::Button;
    if (c == "borbtn") return ControlKind::BorBtn;
    if (c == "combobox") return ControlKind::ComboBox;
    if (c == "listbox") return ControlKind::ListBox;
    if (c == "scrollbar") return ControlKind::ScrollBar;
    if (c == "static" || c == "borstatic" || c == "borshade") return ControlKind::Static;
    return ControlKind::Other;
}

} // namespace win::detail
