// The dialog objects of the setup editor: each owns one dialog window and answers its messages.
// The parameter dialogs 100..105 (one per entry kind) share the field machinery here: an edit
// box 100+n, spin arrows 200+n and a check box 300+n per value slot n of the working entry.
#pragma once

#include "param_dialog_seam.h"

#include <win/types.h>

#include <cstdint>
#include <memory>
#include <optional>

class DialogObject {
  public:
    explicit DialogObject(int id);
    DialogObject(const DialogObject&) = delete;
    DialogObject& operator=(const DialogObject&) = delete;

    virtual void init() {}
    virtual std::int16_t command(int /*id*/, win::HWND /*control*/, win::UINT /*code*/) {
        return 0;
    }
    virtual std::int16_t collect() { return 1; }
    virtual std::int16_t scroll(int /*editId*/, win::UINT /*code*/) { return 1; }
    virtual void showNoteName() {}

    win::HWND hDlg = 0;
    win::FARPROC dlgProcInstance = nullptr;
    win::LPCSTR templateName = nullptr;
    std::int16_t dialogId = 0;

  protected:
    // Not virtual, so an object is only ever deleted as what it is: protected keeps a delete
    // through the base from compiling.
    ~DialogObject();
};

class ParamDialog final : public DialogObject {
  public:
    explicit ParamDialog(int kind) : DialogObject(kind) {}
    ~ParamDialog();

    void init() override;
    std::int16_t command(int id, win::HWND control, win::UINT code) override;
    std::int16_t collect() override;
    std::int16_t scroll(int editId, win::UINT code) override;
    void showNoteName() override; // the drum dialog's note name (drum_note_dialog.cpp)

    void setField(int editId, int value);
    // The edit box's number when its whole text is one and this dialog accepts it there;
    // nothing when refused, the message then already shown.
    std::optional<int> checkField(int editId);
};

// The parameter dialog DLGSETPROC serves, from its WM_INITDIALOG until its window goes.
extern ParamDialog* boundParamDialog;

extern "C" win::BOOL DLGSETPROC(win::HWND hDlg, win::UINT message, win::WPARAM wParam,
                                win::LPARAM lParam);

// The program's dialogs for the main window; nullptr when the window cannot be made.
std::unique_ptr<OpenParamDialog> makeProgramParamDialog(int kind, win::HWND mainWindow);

inline constexpr const char* textOnlyNumbers = "Es sind nur Zahlen als Eingabe zugelassen.";
inline constexpr const char* textVoiceTotal =
    "Insgesamt sind höchstens 26 Stimmen für alle 16 Kanäle möglich!";
