// The base of the setup editor's dialog objects: each owns one dialog window and answers its
// messages through the procedure its constructor chooses by the dialog id.
#pragma once

#include <win/types.h>

#include <cstdint>

namespace orvialst {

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

// The two dialog procedures the constructor chooses from: DLGFILEPROC for the open and save
// dialogs (open_save_dialog.cpp), DLGSETPROC for every parameter dialog (param_dialog.cpp).
extern "C" win::BOOL DLGSETPROC(win::HWND hDlg, win::UINT message, win::WPARAM wParam,
                                win::LPARAM lParam);
extern "C" win::BOOL DLGFILEPROC(win::HWND hDlg, win::UINT message, win::WPARAM wParam,
                                 win::LPARAM lParam);

} // namespace orvialst
