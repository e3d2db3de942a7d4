// The real main window, offscreen, on a fake device table with the card, every message box
// answered from a script; and a stand-in parameter dialog for the commands that need one.
#pragma once

#include "editor_state.h"
#include "entry_list.h"
#include "instance.h"
#include "main_window.h"
#include "param_dialog.h"
#include "param_dialog_seam.h"

#include <win/mmsystem.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvialst::main_window_test {

inline const std::string cardName = "Roland Audio Producer VAV-10";
inline constexpr win::UINT cardId = 1; // second in the table
inline constexpr win::UINT questionStyle = win::MB_YESNO | win::MB_ICONQUESTION;
inline constexpr win::UINT tellStyle = win::MB_OK | win::MB_ICONEXCLAMATION;

inline win::testing::FakeMidiSetup withCard() {
    win::testing::FakeMidiSetup s;
    s.outputs.push_back({"Soft Synth"});
    s.outputs.push_back({cardName});
    return s;
}

// What a stand-in dialog does and what happened to it.
struct DialogLog {
    int collectResult = 1;
    orvgs::SettingEntry collected; // what collect puts into editEntry when it answers 1
    std::vector<int> madeKinds;    // one per dialog made
    std::vector<win::HWND> windows;
    std::vector<win::WPARAM> commandsReceived; // WM_COMMAND ids sent to the dialog windows
    int collects = 0;
};
inline DialogLog* dialogLog = nullptr;

inline win::LRESULT standInProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                                win::LPARAM lParam) {
    if (message == win::WM_COMMAND && dialogLog) dialogLog->commandsReceived.push_back(wParam);
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

class StandInDialog : public OpenParamDialog {
  public:
    StandInDialog(int kind, win::HWND main) {
        win::WNDCLASS wc;
        wc.lpfnWndProc = standInProc;
        wc.lpszClassName = "StandInParamDialog";
        win::RegisterClass(&wc);
        window_ = win::CreateWindow("StandInParamDialog", "Kanal", win::WS_POPUP | win::WS_VISIBLE,
                                    0, 0, 100, 100, main, 0, 0, nullptr);
        placeParamDialog(window_); // as the real dialogs place themselves when they open
        dialogLog->madeKinds.push_back(kind);
        dialogLog->windows.push_back(window_);
    }
    ~StandInDialog() override {
        if (win::IsWindow(window_)) win::DestroyWindow(window_);
    }
    win::HWND window() const override { return win::IsWindow(window_) ? window_ : 0; }
    int collect() override {
        ++dialogLog->collects;
        if (dialogLog->collectResult == 1) {
            orvgs::SettingEntry* next = editor.editEntry->next;
            *editor.editEntry = dialogLog->collected;
            editor.editEntry->next = next;
        }
        return dialogLog->collectResult;
    }

  private:
    win::HWND window_ = 0;
};

class MainWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        editor = EditorState{};
        midi.setup() = devices();
        dialogLog = &dialogs;
        startWindow();
    }

    void TearDown() override {
        if (main && win::IsWindow(main)) {
            editor.listSaved = 1;
            win::SendMessage(main, win::WM_CLOSE, 0, 0);
        }
        EXPECT_FALSE(win::IsWindow(main));
        win::MSG msg;
        while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
        } // the quit message the destroyed window posted
        for (const auto& box : boxes.unexpected())
            ADD_FAILURE() << "unexpected box: " << box.text;
        EXPECT_EQ(boxes.pending(), 0);
        mainWindowServices() = programServices(); // the program's own again
        dialogLog = nullptr;
        editor = EditorState{};
    }

    virtual win::testing::FakeMidiSetup devices() { return withCard(); }
    virtual void answersAtStart() {}

    void startWindow() {
        answersAtStart();
        main = createMainWindow(programInstance(), win::SW_SHOW);
        ASSERT_NE(main, 0);
        win::testing::pumpMessages();
    }

    // Kind and edit commands get a stand-in dialog instead of nothing.
    void useStandInDialogs() {
        mainWindowServices().makeParamDialog =
            [](int kind, win::HWND mainWindow) -> std::unique_ptr<OpenParamDialog> {
            return std::make_unique<StandInDialog>(kind, mainWindow);
        };
    }

    void press(int id) {
        const win::HWND button = mainButton(id);
        ASSERT_NE(button, 0) << id;
        win::testing::click(button);
        win::testing::pumpMessages();
    }
    void command(int id, win::LPARAM lParam = 0) {
        win::SendMessage(main, win::WM_COMMAND, static_cast<win::WPARAM>(id), lParam);
        win::testing::pumpMessages();
    }
    void post(int id, win::LPARAM lParam) {
        win::PostMessage(main, win::WM_COMMAND, static_cast<win::WPARAM>(id), lParam);
        win::testing::pumpMessages();
    }

    void list(std::initializer_list<orvgs::SettingEntry> entries) { // the last one ends up first
        for (const orvgs::SettingEntry& e : entries)
            insertEntry(new orvgs::SettingEntry(e));
    }
    int listCount() const {
        int n = 0;
        for (const orvgs::SettingEntry* e = editor.entryList; e; e = e->next)
            ++n;
        return n;
    }
    void select(int row) {
        win::SendMessage(editor.listBox, win::LB_SETCURSEL, static_cast<win::WPARAM>(row), 0);
    }
    bool visible(int id) const { return win::IsWindowVisible(mainButton(id)) != 0; }

    // Top left of a child window in the main window's client area.
    win::POINT placeOf(win::HWND child) const {
        win::RECT r{};
        win::GetWindowRect(child, &r);
        win::POINT origin{0, 0};
        win::ClientToScreen(main, &origin);
        return win::POINT{r.left - origin.x, r.top - origin.y};
    }

    // The device's calls that matter to the editor: opening, closing and the bytes.
    std::vector<std::string> midiCalls() const {
        std::vector<std::string> out;
        for (const win::testing::MidiCall& c : midi.calls())
            if (c.call == "open" || c.call == "close")
                out.push_back(c.call);
            else if (c.call == "long" || c.call == "short")
                if (out.empty() || out.back() != "send") out.push_back("send");
        return out;
    }

    win::testing::FakeMidi midi;
    win::testing::BoxScript boxes;
    win::testing::DialogScript modal;
    DialogLog dialogs;
    win::HWND main = 0;
};

} // namespace orvialst::main_window_test
