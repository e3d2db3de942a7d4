// The field machinery all parameter dialogs share: placing, filling, the number check, the spin
// arrows, collecting, and the commands that pass to the main window.
#include "param_dialog.h"

#include "editor_state.h"
#include "ids.h"
#include "instance.h"
#include "messages.h"
#include "param_dialog_kind.h"
#include "resources/param_dialogs.h"

#include <win/bwcc.h>
#include <win/user.h>

#include <cctype>
#include <iterator>

namespace orvialst {

using namespace win;

ParamDialog* boundParamDialog = nullptr;

namespace {

constexpr UINT rangeStyle = MB_OK | MB_ICONINFORMATION;
constexpr UINT notNumberStyle = MB_OK | MB_ICONEXCLAMATION;

// The first row naming the dialog and the edit wins; dialog 0 stands for 104 and 105.
struct RangeRule {
    int dialog, dialog2;
    int firstEdit, lastEdit;
    int min, max;
    const char* message;
};
constexpr const char* text0to127 = "Eingabe außerhalb des Wertebereichs (0 bis 127)!";
constexpr const char* text64to63 = "Eingabe außerhalb des Wertebereichs (-64 bis 63)!";
constexpr RangeRule rangeRules[] = {
    {100, 100, 115, 115, 1, 16, "Es gibt nur Kanal 1 bis 16!"},
    {100, 100, 111, 111, 0, 24,
     "Der Wert für die Pitch-Amplitude muß zwischen 0 und 24 Halbtönen liegen!"},
    {100, 100, 109, 110, 0, 127, text0to127},
    {100, 100, 101, 104, -64, 63, text64to63},
    {100, 103, 100, 100, -24, 24, "Der Wert zum Stimmen muß zwischen -24 und 24 Halbtönen liegen!"},
    {100, 103, 106, 106, -1000, 1000,
     "Der Wert zum Feinabstimmen muß zwischen -1000 und 1000 liegen!"},
    {101, 101, 115, 115, 27, 88, "Es gibt nur Schlagzeug-Ton 27 bis 88!"},
    {101, 101, 0, 108, -64, 63, text64to63},
    {101, 101, 109, 0x7FFF, 0, 127, text0to127},
    {102, 102, 100, 115, 0, 16, "Kanalnummer muß zwischen\n0 (= kein) und 16 liegen!"},
    {102, 102, 116, 131, 0, 26, "Anzahl der Stimmen pro Kanal muß zwischen 0 und 26 liegen!"},
    {104, 105, 0, 0x7FFF, 0, 127, text0to127},
};

const RangeRule* ruleFor(int dialog, int edit) {
    for (const RangeRule& r : rangeRules)
        if ((dialog == r.dialog || dialog == r.dialog2) && edit >= r.firstEdit &&
            edit <= r.lastEdit)
            return &r;
    return nullptr;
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
    const RangeRule* rule = ruleFor(dialogId, editId);
    if (rule && (*number < rule->min || *number > rule->max)) {
        BWCCMessageBox(hDlg, rule->message, captionError, rangeStyle);
        focusRefused(hDlg, editId);
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

void ParamDialog::init() {
    placeParamDialog(hDlg);
    const ParamDialogKind* kind = paramDialogKind(dialogId);
    if (kind) kind->fillDefaults(*this);
    for (int box = 300; box <= 316; ++box)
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
        if (const int result = kind->collect(*this, v); result != 1) return result;
    const GroupUse use = groupUse(dialogId);
    for (int i = 0; i < use.signedCount; ++i)
        if (!collectTicked(signedSlots[i], signedOffset, v)) return 0;
    for (int i = 0; i < use.unsignedCollect; ++i)
        if (!collectTicked(unsignedSlots[i], 0, v)) return 0;
    entry->kind = dialogId;
    return 1;
}

std::int16_t ParamDialog::scroll(int editId, UINT code) {
    CheckDlgButton(hDlg, editId <= 115 ? editId + 200 : 316, 1);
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
        if (const int result = collect(); result == 1) {
            PostMessage(parent, WM_COMMAND, cmdFromDialog, 1);
            DestroyWindow(hDlg);
        } else if (result == 3) {
            voiceTotal();
        }
        return 1;
    case IDCANCEL:
        PostMessage(parent, WM_COMMAND, cmdFromDialog, 0);
        DestroyWindow(hDlg);
        return 1;
    case cmdStoreEntry:
        if (const int result = collect(); result == 1)
            PostMessage(parent, WM_COMMAND, cmdFromDialog, 2);
        else if (result == 3)
            voiceTotal();
        return 1;
    case idSendButton:
        SendMessage(parent, WM_COMMAND, cmdSendEntry, 0);
        return 1;
    default:
        break;
    }
    if (id >= 100 && id < idKeyField && code == EN_UPDATE)
        CheckDlgButton(hDlg, id + 200, 1);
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
