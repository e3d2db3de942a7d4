// The field machinery all parameter dialogs share: placing, filling, the number check, the spin
// arrows, collecting, and the commands that pass to the main window.
#include "param_dialog.h"

#include "editor_state.h"
#include "entry_ranges.h"
#include "ids.h"
#include "instance.h"
#include "messages.h"
#include "param_dialog_kind.h"
#include "resources/param_dialogs.h"

#include <win/bwcc.h>
#include <win/user.h>

#include <cctype>
#include <iterator>

using namespace orvgs;

namespace orvialst {

using namespace win;

ParamDialog* boundParamDialog = nullptr;

namespace {

constexpr UINT rangeStyle = MB_OK | MB_ICONINFORMATION;
constexpr UINT notNumberStyle = MB_OK | MB_ICONEXCLAMATION;

// The range a field takes comes from the message table (entry_ranges.h); these fields refuse a
// number with a text of their own, the others with the text that names their range.
struct FieldText {
    int kind;
    int slot;
    SlotField field;
    const char* text;
};
constexpr FieldText fieldTexts[] = {
    {kindChannel, slot::channel, SlotField::whole, textChannelRange},
    {kindChannel, slot::pitchBendRange, SlotField::whole, textPitchRange},
    {kindChannel, slot::coarseTune, SlotField::whole, textTuneRange},
    {kindChannel, slot::fineTune, SlotField::whole, textFineTuneRange},
    {kindTuning, slot::keyShift, SlotField::whole, textTuneRange},
    {kindTuning, slot::masterTune, SlotField::whole, textFineTuneRange},
    {kindDrum, slot::note, SlotField::whole, textDrumNoteRange},
    {kindAssign, 0, SlotField::rxChannel, textAssignChannelRange},
    {kindAssign, 0, SlotField::voiceReserve, textVoicesRange},
};

struct FieldRule {
    ShownRange range;
    const char* text;
};

// What an edit box of the dialog takes, and the text that refuses anything else; nothing for a
// box that takes any number.
std::optional<FieldRule> ruleFor(int kind, int editId) {
    int slotIndex = slotOfEdit(editId);
    SlotField field = SlotField::whole;
    if (kind == kindAssign) {
        slotIndex = 0;
        field = editId >= voicesEditOf(0) ? SlotField::voiceReserve : SlotField::rxChannel;
    }
    const std::optional<ShownRange> range = shownRange(kind, slotIndex, field);
    if (!range) return std::nullopt;
    for (const FieldText& t : fieldTexts)
        if (t.kind == kind && t.slot == slotIndex && t.field == field)
            return FieldRule{*range, t.text};
    if (range->low == -64 && range->high == 63) return FieldRule{*range, textRange64to63};
    if (range->low == 0 && range->high == 127) return FieldRule{*range, textRange0to127};
    return std::nullopt;
}

// Slots of the two shared groups; how many of each a dialog fills and collects.
constexpr int signedSlots[] = {1, 2, 3, 4, 5};
constexpr int unsignedSlots[] = {9, 10, 11, 12, 13};
struct GroupUse {
    int kind, signedCount, unsignedFill, unsignedCollect;
};
// Slot 11 of the channel dialog is its pitch field, which it collects itself.
constexpr GroupUse groupUses[] = {
    {kindChannel, 5, 3, 2}, {kindDrum, 2, 3, 3},   {kindAssign, 0, 0, 0},
    {kindTuning, 0, 0, 0},  {kindReverb, 0, 4, 4}, {kindChorus, 0, 5, 5},
};
GroupUse groupUse(int kind) {
    for (const GroupUse& g : groupUses)
        if (g.kind == kind) return g;
    return GroupUse{kind, 0, 0, 0};
}

constexpr std::int16_t signedOffset = 64;

constexpr const ParamDialogKind* kinds[] = {&channelDialog, &drumNoteDialog, &assignDialog,
                                            &tuningDialog,  &reverbDialog,   &chorusDialog};

} // namespace

const ParamDialogKind* paramDialogKind(int kind) {
    for (const ParamDialogKind* k : kinds)
        if (k->kind == kind) return k;
    return nullptr;
}

std::optional<long> parseDialogNumber(const char* text) {
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return std::nullopt;
    long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        if (value < 1000000) value = value * 10 + (*p - '0');
    if (*p) return std::nullopt;
    return negative ? -value : value;
}

ParamDialog::~ParamDialog() {
    if (hDlg && IsWindow(hDlg)) DestroyWindow(hDlg);
    if (boundParamDialog == this) boundParamDialog = nullptr;
}

void ParamDialog::setField(int editId, int value) {
    SetDlgItemInt(hDlg, editId, static_cast<UINT>(value), TRUE);
}

namespace {

// After a refusal the keys go back to the field in error, its text selected to be typed over.
void focusRefused(HWND dialog, int editId) {
    const HWND edit = GetDlgItem(dialog, editId);
    if (!edit || !IsWindowVisible(edit)) return;
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 32767));
}

} // namespace

std::optional<int> ParamDialog::checkField(int editId) {
    char text[20] = {};
    GetDlgItemText(hDlg, editId, text, 20);
    const std::optional<long> number = parseDialogNumber(text);
    if (!number) {
        BWCCMessageBox(hDlg, textOnlyNumbers, captionError, notNumberStyle);
        const ParamDialogKind* kind = paramDialogKind(dialogId);
        setField(editId, editId == idKeyField && kind ? kind->keyFieldReset : 0);
        // Text the program sets does not notify, so the note's name follows the reset here.
        if (editId == idKeyField) showNoteName();
        focusRefused(hDlg, editId);
        return std::nullopt;
    }
    const std::optional<FieldRule> rule = ruleFor(dialogId, editId);
    if (rule && (*number < rule->range.low || *number > rule->range.high)) {
        BWCCMessageBox(hDlg, rule->text, captionError, rangeStyle);
        focusRefused(hDlg, editId);
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

void ParamDialog::init() {
    placeParamDialog(hDlg);
    const ParamDialogKind* kind = paramDialogKind(dialogId);
    if (kind) kind->fillDefaults(*this);
    for (int box = checkOf(0); box <= idReserveBox; ++box)
        CheckDlgButton(hDlg, box, 0);

    SettingEntry* entry = editor.editEntry;
    if (!entry) return;
    if (entry->kind != kindBlank) {
        entry->kind = kindBlank;
        const std::int16_t* v = entry->values;
        if (kind && kind->show) kind->show(*this, v);
        const GroupUse use = groupUse(dialogId);
        for (int i = 0; i < use.signedCount; ++i)
            if (const int n = signedSlots[i]; v[n] != notSet) {
                CheckDlgButton(hDlg, checkOf(n), 1);
                setField(editOf(n), v[n] - signedOffset);
            }
        for (int i = 0; i < use.unsignedFill; ++i)
            if (const int n = unsignedSlots[i]; v[n] != notSet) {
                CheckDlgButton(hDlg, checkOf(n), 1);
                setField(editOf(n), v[n]);
            }
    }
    for (std::int16_t& value : entry->values)
        value = notSet;
}

bool ParamDialog::collectTicked(int slotIndex, int offset, std::int16_t* values) {
    if (!IsDlgButtonChecked(hDlg, checkOf(slotIndex))) return true;
    const std::optional<int> n = checkField(editOf(slotIndex));
    if (!n) return false;
    values[slotIndex] = static_cast<std::int16_t>(*n + offset);
    return true;
}

std::int16_t ParamDialog::collect() {
    SettingEntry* entry = editor.editEntry;
    if (!entry) return 0;
    std::int16_t* v = entry->values;
    for (int i = 0; i < slotCount; ++i)
        v[i] = notSet; // nothing of a refused attempt stays
    if (const ParamDialogKind* kind = paramDialogKind(dialogId); kind && kind->collect)
        if (const int result = kind->collect(*this, v); result != collectDone) return result;
    const GroupUse use = groupUse(dialogId);
    for (int i = 0; i < use.signedCount; ++i)
        if (!collectTicked(signedSlots[i], signedOffset, v)) return collectRefused;
    for (int i = 0; i < use.unsignedCollect; ++i)
        if (!collectTicked(unsignedSlots[i], 0, v)) return collectRefused;
    entry->kind = dialogId;
    return collectDone;
}

std::int16_t ParamDialog::scroll(int editId, UINT code) {
    CheckDlgButton(hDlg, editId < voicesEditOf(0) ? checkOf(slotOfEdit(editId)) : idReserveBox, 1);
    if (code != SB_LINEUP && code != SB_LINEDOWN) return 0;
    const std::optional<int> before = checkField(editId);
    if (!before) return 0;
    setField(editId, *before + (code == SB_LINEUP ? 1 : -1));
    if (!checkField(editId)) setField(editId, *before);
    if (editId == idKeyField) showNoteName();
    return 0;
}

void ParamDialog::showNoteName() {
    if (const ParamDialogKind* kind = paramDialogKind(dialogId); kind && kind->showNoteName)
        kind->showNoteName(*this);
}

std::int16_t ParamDialog::command(int id, HWND, UINT code) {
    const HWND parent = GetParent(hDlg);
    const auto voiceTotal = [this] {
        BWCCMessageBox(hDlg, textVoiceTotal, captionError, rangeStyle);
    };
    switch (id) {
    case IDOK:
        if (const int result = collect(); result == collectDone) {
            PostMessage(parent, WM_COMMAND, cmdFromDialog, 1);
            DestroyWindow(hDlg);
        } else if (result == collectTooManyVoices) {
            voiceTotal();
        }
        return 1;
    case IDCANCEL:
        PostMessage(parent, WM_COMMAND, cmdFromDialog, 0);
        DestroyWindow(hDlg);
        return 1;
    case cmdStoreEntry:
        if (const int result = collect(); result == collectDone)
            PostMessage(parent, WM_COMMAND, cmdFromDialog, 2);
        else if (result == collectTooManyVoices)
            voiceTotal();
        return 1;
    case idSendButton:
        SendMessage(parent, WM_COMMAND, cmdSendEntry, 0);
        return 1;
    default:
        break;
    }
    if (id >= editOf(0) && id < idKeyField && code == EN_UPDATE)
        CheckDlgButton(hDlg, checkOf(slotOfEdit(id)), 1);
    else if (const ParamDialogKind* kind = paramDialogKind(dialogId); kind && kind->control)
        kind->control(*this, id, code);
    return 1;
}

void placeParamDialog(HWND dialog) {
    const LONG units = GetDialogBaseUnits();
    const auto bx = static_cast<std::uint16_t>(LOWORD(units));
    const auto by = static_cast<std::uint16_t>(HIWORD(units));
    const bool large = largeLayout();
    POINT corner{};
    std::uint16_t widthUnits = 0;
    if (large) {
        corner.x = static_cast<std::uint16_t>(332 - static_cast<std::uint16_t>(132 * bx) / 4) / 2;
        corner.y = 32;
        widthUnits = 133;
    } else {
        corner.x = smallWindowWidth - 1; // right beside the window
        corner.y = -(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER));
        widthUnits = 174;
    }
    ClientToScreen(editor.mainWindow, &corner);
    const int width = static_cast<std::uint16_t>(widthUnits * bx) / 4;
    const int height = static_cast<std::uint16_t>(99 * by) / 8;
    SetWindowPos(dialog, 0, corner.x, corner.y, width, height, SWP_NOZORDER);
}

extern "C" BOOL DLGSETPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        boundParamDialog = reinterpret_cast<ParamDialog*>(lParam);
        if (!boundParamDialog) return 1;
        boundParamDialog->hDlg = hDlg;
        boundParamDialog->init();
        return 1;
    }
    ParamDialog* dialog = boundParamDialog;
    if (!dialog || dialog->hDlg != hDlg) return 0; // not bound yet, or an earlier window
    switch (message) {
    case WM_COMMAND:
        return dialog->command(wParam, static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam));
    case WM_VSCROLL:
        return dialog->scroll(GetDlgCtrlID(static_cast<HWND>(HIWORD(lParam))) - 100, wParam);
    case WM_DESTROY:
        // The object outlives its window; it must not keep a handle that may be reused.
        dialog->hDlg = 0;
        boundParamDialog = nullptr;
        return 0;
    default:
        return 0;
    }
}

namespace {

// What the main window holds: the dialog object, deleted as the ParamDialog it is.
class OpenedParamDialog final : public OpenParamDialog {
  public:
    explicit OpenedParamDialog(std::unique_ptr<ParamDialog> dialog) : dialog_(std::move(dialog)) {}
    HWND window() const override {
        return dialog_->hDlg && IsWindow(dialog_->hDlg) ? dialog_->hDlg : 0;
    }
    int collect() override { return dialog_->collect(); }

  private:
    std::unique_ptr<ParamDialog> dialog_;
};

} // namespace

std::unique_ptr<OpenParamDialog> makeProgramParamDialog(int kind, HWND mainWindow) {
    if (kind < kindChannel || kind > kindChorus) return nullptr;
    const HINSTANCE instance = programInstance();
    static const bool registered = [instance] {
        registerParamDialogs(instance);
        return true;
    }();
    (void)registered;
    auto dialog = std::make_unique<ParamDialog>(kind);
    BWCCCreateDialogParam(instance, dialog->templateName, mainWindow,
                          reinterpret_cast<DLGPROC>(dialog->dlgProcInstance),
                          reinterpret_cast<LPARAM>(dialog.get()));
    if (!dialog->hDlg) return nullptr;
    return std::make_unique<OpenedParamDialog>(std::move(dialog));
}

} // namespace orvialst
