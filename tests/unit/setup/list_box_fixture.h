// A real list box under a parent window, set up as the editor's list, and the editor state
// reset around each test.
#pragma once

#include "editor_state.h"
#include "entry_list.h"

#include <win/user.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvialst {

class ListBoxFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        editor = EditorState{};
        win::WNDCLASS wc;
        wc.lpfnWndProc = win::DefWindowProc;
        wc.lpszClassName = "SetupTestParent";
        win::RegisterClass(&wc); // a second registration fails; the first one stays
        parent = win::CreateWindow("SetupTestParent", "Test", win::WS_OVERLAPPED | win::WS_CAPTION,
                                   0, 0, 501, 300, 0, 0, 0, nullptr);
        list =
            win::CreateWindow("LISTBOX", "Liste",
                              win::WS_CHILD | win::WS_VISIBLE | win::WS_BORDER | win::WS_VSCROLL |
                                  win::LBS_NOTIFY | win::LBS_SORT | win::LBS_USETABSTOPS,
                              17, 49, 314, 218, parent, 300, 0, nullptr);
        ASSERT_NE(parent, 0);
        ASSERT_NE(list, 0);
        editor.mainWindow = parent;
        editor.listBox = list;
    }

    void TearDown() override {
        clearEntries();
        win::DestroyWindow(parent);
        editor = EditorState{};
    }

    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        const int n = static_cast<int>(win::SendMessage(list, win::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256] = {};
            win::SendMessage(list, win::LB_GETTEXT, static_cast<win::WPARAM>(i),
                             reinterpret_cast<win::LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }

    int selection() const {
        return static_cast<int>(win::SendMessage(list, win::LB_GETCURSEL, 0, 0));
    }

    std::vector<const orvgs::SettingEntry*> listed() const {
        std::vector<const orvgs::SettingEntry*> out;
        for (const orvgs::SettingEntry* e = editor.entryList; e != nullptr; e = e->next)
            out.push_back(e);
        return out;
    }

    win::HWND parent = 0;
    win::HWND list = 0;
};

} // namespace orvialst
