// The real main window with the program's own parameter dialogs, and a user's hands for them.
#pragma once

#include "ids.h"
#include "main_window_fixture.h"
#include "messages.h"
#include "param_dialog.h"
#include "setting_entry.h"

#include <win/user.h>

#include <optional>
#include <string>

namespace orvialst::param_dialog_test {

inline constexpr win::UINT rangeStyle = win::MB_OK | win::MB_ICONINFORMATION;
inline constexpr win::UINT notNumberStyle = win::MB_OK | win::MB_ICONEXCLAMATION;

// A field's range: its limits min and max are taken, one beyond either is refused with message.
struct RangeRule {
    int edit, min, max;
    const char* message;
};

class ParamDialogFixture : public main_window_test::MainWindowFixture {
  protected:
    // Checks one range rule on the open dialog; with refusedStaysShown, also that a refused
    // value is left in the field for the user to mend.
    void expectRange(const RangeRule& r, bool refusedStaysShown) {
        for (const int ok : {r.min, r.max}) {
            boundParamDialog->setField(r.edit, ok);
            EXPECT_EQ(boundParamDialog->checkField(r.edit), ok);
        }
        for (const int refused : {r.min - 1, r.max + 1}) {
            boxes.answer(win::IDOK);
            boundParamDialog->setField(r.edit, refused);
            EXPECT_EQ(boundParamDialog->checkField(r.edit), std::nullopt) << refused;
            expectLastBox(r.message, rangeStyle);
            if (refusedStaysShown) {
                EXPECT_EQ(text(r.edit), std::to_string(refused));
            }
        }
    }
    // Opens a new dialog of the kind through the main window's button; in the small layout, which
    // shows the buttons of four kinds, the others come from the pop-up menu's command.
    void open(int kind) {
        if (visible(kind))
            press(kind);
        else
            command(kind);
        ASSERT_NE(boundParamDialog, nullptr);
        ASSERT_EQ(boundParamDialog->dialogId, kind);
    }
    // Opens the dialog of an existing entry from the list, as the Bearbeiten button does.
    void openEntry(const orvgs::SettingEntry& e) {
        list({e});
        select(0);
        press(cmdEditEntry);
        ASSERT_NE(boundParamDialog, nullptr);
        ASSERT_EQ(boundParamDialog->dialogId, e.kind);
    }
    // The first entry of the list holds exactly these kind and slots.
    void expectStored(const orvgs::SettingEntry& want) const {
        ASSERT_NE(editor.entryList, nullptr);
        EXPECT_EQ(editor.entryList->kind, want.kind);
        for (int i = 0; i < orvgs::slotCount; ++i)
            EXPECT_EQ(editor.entryList->values[i], want.values[i]) << "slot " << i;
    }
    win::HWND dialog() const { return boundParamDialog ? boundParamDialog->hDlg : 0; }
    win::HWND item(int id) const { return win::GetDlgItem(dialog(), id); }
    std::string text(int id) const {
        char buffer[64] = {};
        win::GetDlgItemText(dialog(), id, buffer, sizeof buffer);
        return buffer;
    }
    bool ticked(int id) const { return win::IsDlgButtonChecked(dialog(), id) != 0; }
    void type(int id, const std::string& t) {
        ASSERT_NE(item(id), 0) << id;
        win::testing::typeText(item(id), t);
        win::testing::pumpMessages();
    }
    void tick(int box) {
        ASSERT_NE(item(box), 0) << box;
        win::testing::click(item(box));
    }
    void spin(int editId, bool up) {
        ASSERT_NE(item(editId + 100), 0) << editId;
        win::testing::clickSpin(item(editId + 100), up);
    }
    void clickButton(int id) {
        ASSERT_NE(item(id), 0) << id;
        win::testing::click(item(id));
        win::testing::pumpMessages();
    }
    // The box shown last: its text, caption and style.
    void expectLastBox(const std::string& text, win::UINT style) const {
        ASSERT_FALSE(boxes.shown().empty());
        const win::testing::ShownBox& box = boxes.shown().back();
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, "Fehler");
        EXPECT_EQ(box.style, style);
        EXPECT_EQ(box.owner, dialog());
    }
};

} // namespace orvialst::param_dialog_test
