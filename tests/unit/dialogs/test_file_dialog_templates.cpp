// The templates of the file and directory dialogs, as the library registers them.
#include "resources/file_dialog_templates.h"

#include "win/bwcc.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win::DWORD;

// One control as the template lists it: class, text, id and the style bits that make its role.
struct Control {
    std::string className, text;
    int id;
    DWORD style;
};

void expectControls(const win::DialogTemplate& t, const std::vector<Control>& expected) {
    ASSERT_EQ(t.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const win::DialogItem& item = t.items[i];
        EXPECT_EQ(item.className, expected[i].className);
        EXPECT_EQ(item.text, expected[i].text);
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.style & expected[i].style, expected[i].style);
        EXPECT_NE(item.style & win::WS_VISIBLE, 0u);
    }
}

constexpr DWORD tab = win::WS_TABSTOP;
constexpr DWORD name = win::WS_BORDER | tab | win::ES_AUTOHSCROLL;
constexpr DWORD dropList = win::CBS_DROPDOWNLIST | win::WS_VSCROLL | tab;
constexpr DWORD list = win::LBS_SORT | win::LBS_NOTIFY | win::WS_BORDER | win::WS_VSCROLL | tab;

TEST(FileDialogTemplates, are_sound_modal_bwcc_dialogs_in_eight_point_arial) {
    struct Frame {
        const win::DialogTemplate* t;
        unsigned id;
        const char* caption;
        int x, y, cx, cy;
    };
    for (const Frame& f :
         {Frame{&kxdialog::fileDialogTemplate, 900, "Datei", 20, 20, 182, 192},
          Frame{&kxdialog::dirDialogTemplate, 901, "Verzeichnis", 40, 30, 118, 184}}) {
        SCOPED_TRACE(f.caption);
        EXPECT_EQ(win::validateDialog(*f.t), std::vector<std::string>{});
        EXPECT_EQ(f.t->id, f.id);
        EXPECT_STREQ(f.t->className, "BorDlg");
        EXPECT_STREQ(f.t->caption, f.caption);
        EXPECT_STREQ(f.t->fontFace, "Arial");
        EXPECT_EQ(f.t->pointSize, 8);
        const DWORD style = win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME;
        EXPECT_EQ(f.t->style & style, style);
        EXPECT_EQ(f.t->x, f.x);
        EXPECT_EQ(f.t->y, f.y);
        EXPECT_EQ(f.t->cx, f.cx);
        EXPECT_EQ(f.t->cy, f.cy);
    }
}

TEST(FileDialogTemplates, list_the_file_dialogs_controls_in_tab_order) {
    expectControls(kxdialog::fileDialogTemplate,
                   {
                       {"STATIC", "Dateiname:", -1, 0},
                       {"EDIT", "", 900, name},
                       {"STATIC", "Dateityp:", -1, 0},
                       {"COMBOBOX", "", 901, dropList},
                       {"STATIC", "Pfad:", -1, 0},
                       {"STATIC", "", 902, win::SS_NOPREFIX},
                       {"BorShade", "", -1, win::BSS_GROUP},
                       {"STATIC", "Dateien:", -1, 0},
                       {"LISTBOX", "", 903, list},
                       {"BorShade", "", -1, win::BSS_GROUP},
                       {"STATIC", "Verzeichnisse:", -1, 0},
                       {"LISTBOX", "", 904, list},
                       {"BorShade", "", 906, win::BSS_GROUP},
                       {"BorStatic", "Laufwerk:", -1, 0},
                       {"COMBOBOX", "", 905, dropList},
                       {"BorShade", "", -1, win::BSS_HDIP},
                       {"BorBtn", "OK", win::IDOK, win::BS_DEFPUSHBUTTON | tab},
                       {"BorBtn", "Abbruch", win::IDCANCEL, tab},
                   });
}

TEST(FileDialogTemplates, list_the_directory_dialogs_controls_in_tab_order_without_a_default) {
    const win::DialogTemplate& t = kxdialog::dirDialogTemplate;
    expectControls(t, {
                          {"BorShade", "", -1, win::BSS_GROUP},
                          {"EDIT", "", 900, name},
                          {"STATIC", "Verzeichnisname:", -1, 0},
                          {"STATIC", "", 902, win::SS_NOPREFIX},
                          {"BorShade", "", -1, win::BSS_GROUP},
                          {"LISTBOX", "", 904, list},
                          {"BorStatic", "Laufwerk:", -1, 0},
                          {"COMBOBOX", "", 905, dropList},
                          {"STATIC", "Verzeichnisse:", -1, 0},
                          {"BorBtn", "OK", win::IDOK, tab},
                          {"BorBtn", "Abbruch", win::IDCANCEL, tab},
                          {"BorShade", "", -1, win::BSS_HDIP},
                      });
    // Enter gives OK as the dialog's default command; no button is the default.
    for (const win::DialogItem& item : t.items)
        if (item.className == std::string("BorBtn")) {
            EXPECT_NE(item.style & 0x0F, win::BS_DEFPUSHBUTTON) << item.text;
        }
}

} // namespace
