#include "param_dialog.h"

#include "editor_state.h"
#include "ids.h"
#include "instance.h"
#include "main_window.h"
#include "messages.h"
#include "open_save_dialog.h"
#include "param_dialog_parts.h"
#include "resources/param_dialogs.h"

#include <win/bwcc.h>
#include <win/user.h>

#include <cctype>
#include <iterator>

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
    {kindChannel, 5, 3, 2}, {kindDrum, 2, 3, 3}, {kindAssign, 0, 0, 0},
    {kindTuning, 0, 0, 0},  {kindReverb, 0, 4, 4}, {kindChorus, 0, 5, 5},
};
GroupUse groupUse(int kind) {
    for (const GroupUse& g : groupUses)
        if (g.kind == kind) return g;
    return GroupUse{kind, 0, 0, 0};
}

constexpr int editOf(int slotIndex) { return 100 + slotIndex; }
constexpr int checkOf(int slotIndex) { return 300 + slotIndex; }

constexpr std::int16_t tuneOffset = 64, fineOffset = 1024, signedOffset = 64;

} // namespace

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

DialogObject::DialogObject(int id)
    : templateName(MAKEINTRESOURCE(static_cast<WORD>(id))), dialogId(static_cast<std::int16_t>(id)) {
    const bool fileDialog = id == dlgOpenFile || id == dlgSaveFile;
    dlgProcInstance = MakeProcInstance(
        fileDialog ? reinterpret_cast<FARPROC>(DLGFILEPROC) : reinterpret_cast<FARPROC>(DLGSETPROC),
        programInstance());
}

DialogObject::~DialogObject() {
    FreeProcInstance(dlgProcInstance);
}

ParamDialog::~ParamDialog() {
    if (hDlg && IsWindow(hDlg)) DestroyWindow(hDlg);
    if (boundParamDialog == this) boundParamDialog = nullptr;
}

void ParamDialog::setField(int editId, int value) {
    SetDlgItemInt(hDlg, editId, static_cast<UINT>(value), TRUE);
}

std::optional<int> ParamDialog::checkField(int editId) {
    char text[20] = {};
    GetDlgItemText(hDlg, editId, text, 20);
    const std::optional<long> number = parseDialogNumber(text);
    if (!number) {
        BWCCMessageBox(hDlg, textOnlyNumbers, captionError, notNumberStyle);
        int reset = 0;
        if (editId == 115 && dialogId == kindChannel) reset = 1;
        if (editId == 115 && dialogId == kindDrum) reset = 50;
        setField(editId, reset);
        // Text the program sets does not notify, so the note's name follows the reset here.
        if (editId == 115) showNoteName();
        return std::nullopt;
    }
    const RangeRule* rule = ruleFor(dialogId, editId);
    if (rule && (*number < rule->min || *number > rule->max)) {
        BWCCMessageBox(hDlg, rule->message, captionError, rangeStyle);
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

void ParamDialog::init() {
    placeParamDialog(hDlg);
    if (dialogId == kindChannel) {
        CheckDlgButton(hDlg, 113, 0);
        CheckDlgButton(hDlg, 114, 0);
        // The template's WS_DISABLED is not taken up by the window layer when it creates the
        // control, so the user could otherwise reach the box with the keyboard.
        EnableWindow(GetDlgItem(hDlg, 114), FALSE);
        for (const auto& [edit, value] : {std::pair{115, 1}, {102, 0}, {109, 10}, {111, 2},
                                          {104, 0}, {110, 0}, {103, 0}, {101, 0}, {100, 0},
                                          {106, 0}})
            setField(edit, value);
    } else if (dialogId == kindTuning) {
        setField(100, 0);
        setField(106, 0);
    } else if (dialogId == kindDrum) {
        drum_note_dialog::fillDefaults(*this);
    } else if (dialogId == kindAssign) {
        assign_dialog::fillDefaults(*this);
    } else if (dialogId == kindReverb) {
        reverb_dialog::fillDefaults(*this);
    } else if (dialogId == kindChorus) {
        chorus_dialog::fillDefaults(*this);
    }
    for (int box = 300; box <= 316; ++box)
        CheckDlgButton(hDlg, box, 0);

    SettingEntry* entry = editor.editEntry;
    if (!entry) return;
    if (entry->kind != kindBlank) {
        entry->kind = kindBlank;
        const std::int16_t* v = entry->values;
        if (dialogId == kindChannel) {
            setField(115, v[slot::channel]);
            if (v[slot::activatable] != notSet) CheckDlgButton(hDlg, 114, 1);
            if (v[slot::resetControllers] != notSet) CheckDlgButton(hDlg, 113, 1);
        }
        if (dialogId == kindDrum) drum_note_dialog::show(*this, v);
        if (dialogId == kindAssign) assign_dialog::show(*this, v);
        if (dialogId == kindReverb) reverb_dialog::show(*this, v);
        if (dialogId == kindChannel || dialogId == kindTuning) {
            if (v[slot::coarseTune] != notSet) {
                CheckDlgButton(hDlg, checkOf(slot::coarseTune), 1);
                setField(editOf(slot::coarseTune), v[slot::coarseTune] - tuneOffset);
            }
            if (v[slot::fineTune] != notSet) {
                CheckDlgButton(hDlg, checkOf(slot::fineTune), 1);
                setField(editOf(slot::fineTune), v[slot::fineTune] - fineOffset);
            }
        }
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

std::int16_t ParamDialog::collect() {
    SettingEntry* entry = editor.editEntry;
    if (!entry) return 0;
    std::int16_t* v = entry->values;
    for (int i = 0; i < slotCount; ++i)
        v[i] = notSet; // nothing of a refused attempt stays
    const auto ticked = [this](int box) { return IsDlgButtonChecked(hDlg, box) != 0; };
    // Stores a ticked field plus offset; false when the field is refused.
    const auto take = [&](int slotIndex, int offset) {
        if (!ticked(checkOf(slotIndex))) return true;
        const std::optional<int> n = checkField(editOf(slotIndex));
        if (!n) return false;
        v[slotIndex] = static_cast<std::int16_t>(*n + offset);
        return true;
    };

    if (dialogId == kindChannel) {
        const std::optional<int> channel = checkField(115);
        if (!channel) return 0;
        v[slot::channel] = static_cast<std::int16_t>(*channel);
        v[slot::activatable] = ticked(114) ? 0 : notSet;
        v[slot::resetControllers] = ticked(113) ? 0 : notSet;
        if (!take(slot::pitchBendRange, 0)) return 0;
    }
    if (dialogId == kindDrum && !drum_note_dialog::collect(*this, v)) return 0;
    if (dialogId == kindReverb && !reverb_dialog::collect(*this, v)) return 0;
    if (dialogId == kindAssign)
        if (const int result = assign_dialog::collect(*this, v); result != 1) return result;
    if (dialogId == kindChannel || dialogId == kindTuning) {
        if (!take(slot::coarseTune, tuneOffset)) return 0;
        if (!take(slot::fineTune, fineOffset)) return 0;
    }
    const GroupUse use = groupUse(dialogId);
    for (int i = 0; i < use.signedCount; ++i)
        if (!take(signedSlots[i], signedOffset)) return 0;
    for (int i = 0; i < use.unsignedCollect; ++i)
        if (!take(unsignedSlots[i], 0)) return 0;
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
    if (dialogId == kindDrum && editId == 115) showNoteName();
    return 0;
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
    case 500:
        SendMessage(parent, WM_COMMAND, cmdSendEntry, 0);
        return 1;
    default:
        break;
    }
    if (id == 115) {
        if (code == EN_CHANGE && dialogId == kindDrum) showNoteName();
        if (code == EN_UPDATE && dialogId == kindAssign) CheckDlgButton(hDlg, 315, 1);
        if (code == CBN_SELCHANGE && dialogId == kindReverb) reverb_dialog::typeChosen(*this);
    } else if (id >= 100 && id <= 114 && code == EN_UPDATE) {
        CheckDlgButton(hDlg, id + 200, 1);
    } else if (id >= 116 && id <= 131 && code == EN_UPDATE && dialogId == kindAssign) {
        CheckDlgButton(hDlg, 316, 1);
    }
    return 1;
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
