// The set-up dialogs' templates and the device direction tables, as the library holds them.
#include "device_direction.h"
#include "resources/setup_dialogs.h"

#include <kxmidi/midi_setup.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

// Gives the first item with this id, or null. The loop takes references so that the returned
// pointer leads into the template itself and not to a copy that ends with the loop.
const win::DialogItem* item(const win::DialogTemplate& dialog, int id) {
    for (const win::DialogItem& i : dialog.items)
        if (i.id == id) return &i;
    return nullptr;
}

const win::DialogItem* itemOfClass(const win::DialogTemplate& dialog, const std::string& cls,
                                   const std::string& text = "") {
    // An empty text accepts any item of the class. Both cls and text are std::string, so the
    // comparisons go by characters and not by pointers.
    for (const win::DialogItem& i : dialog.items)
        if (i.className == cls && (text.empty() || i.text == text)) return &i;
    return nullptr;
}

TEST(SetupDialogTemplates, are_sound_bwcc_dialogs_with_unsorted_notifying_lists) {
    for (const win::DialogTemplate* dialog : {&kxmidi::oneListTemplate, &kxmidi::twoListTemplate}) {
        SCOPED_TRACE(dialog->id);
        EXPECT_TRUE(win::validateDialog(*dialog).empty());
        EXPECT_STREQ(dialog->className, "BorDlg");
        EXPECT_STREQ(dialog->caption, "Midi Set-Up");
        EXPECT_STREQ(dialog->fontFace, "Arial");
        EXPECT_EQ(dialog->pointSize, 10);

        const win::DialogItem* ok = item(*dialog, win::IDOK);
        const win::DialogItem* cancel = item(*dialog, win::IDCANCEL);
        const win::DialogItem* shade = itemOfClass(*dialog, "BorShade");
        // Stops the test here when an item is absent, since the lines below dereference all three.
        ASSERT_TRUE(ok && cancel && shade);
        EXPECT_STREQ(ok->className, "BorBtn");
        EXPECT_STREQ(ok->text, "OK");
        // The low four bits hold the kind of button; the mask removes the other style bits before
        // comparing.
        EXPECT_EQ(ok->style & 0x0F, win::BS_DEFPUSHBUTTON);
        EXPECT_STREQ(cancel->className, "BorBtn");
        EXPECT_STREQ(cancel->text, "Abbruch");
        // y grows downwards, so the lower edge of the line may at most touch the top of the
        // button.
        EXPECT_LE(shade->y + shade->cy, ok->y) << "the shade line runs above the buttons";

        for (int list : {200, 201}) {
            const win::DialogItem* l = item(*dialog, list);
            // Template 100 has a single list, so here control 201 must be absent.
            if (list == 201 && dialog->id == 100) {
                EXPECT_EQ(l, nullptr);
                continue;
            }
            ASSERT_NE(l, nullptr) << list;
            EXPECT_STREQ(l->className, "LISTBOX");
            // Sorting would break the link between an entry's position and its device id.
            // LBS_NOTIFY is needed for a double click in the list to reach the dialog procedure.
            EXPECT_EQ(l->style & win::LBS_SORT, 0u);
            EXPECT_NE(l->style & win::LBS_NOTIFY, 0u);
            EXPECT_LT(l->y + l->cy, shade->y);
        }
    }
}

TEST(SetupDialogTemplates, the_two_list_dialog_labels_each_list_above_it) {
    const win::DialogTemplate& dialog = kxmidi::twoListTemplate;
    for (const auto& [label, list] : {std::pair{"Midi In", 200}, std::pair{"Midi Out", 201}}) {
        const win::DialogItem* text = itemOfClass(dialog, "BorStatic", label);
        const win::DialogItem* l = item(dialog, list);
        ASSERT_TRUE(text && l) << label;
        // The label ends at or above the top of its list and shares its left edge.
        EXPECT_LE(text->y + text->cy, l->y) << label;
        EXPECT_EQ(text->x, l->x) << label;
    }
}

// The callback kind of each direction sits in its own two bits and reaches the open call as
// CALLBACK_NULL, _WINDOW, _TASK or _FUNCTION.
TEST(DeviceDirections, pass_each_directions_callback_kind_as_open_flags) {
    struct Case {
        win::UINT flags;
        win::DWORD in, out;
    };
    // Bits 4 and 5 belong to the input, bits 6 and 7 to the output. 0x0070 is 0x30 + 0x40: the
    // input gets 3, a function, and the output 1, a window. The case with MSF_DIALOG and
    // MSF_OUTONLY shows that other flags do not leak into the result.
    for (const Case& c :
         {Case{0x0000, win::CALLBACK_NULL, win::CALLBACK_NULL},
          Case{0x0010, win::CALLBACK_WINDOW, win::CALLBACK_NULL},
          Case{0x0020, win::CALLBACK_TASK, win::CALLBACK_NULL},
          Case{0x0080, win::CALLBACK_NULL, win::CALLBACK_TASK},
          Case{0x00C0 | MSF_DIALOG | MSF_OUTONLY, win::CALLBACK_NULL, win::CALLBACK_FUNCTION},
          Case{0x0070, win::CALLBACK_FUNCTION, win::CALLBACK_WINDOW}}) {
        midiSetup_tag setup{};
        setup.flags = c.flags;
        EXPECT_EQ(kxmidi::openFlags(setup, kxmidi::inputDirection), c.in) << c.flags;
        EXPECT_EQ(kxmidi::openFlags(setup, kxmidi::outputDirection), c.out) << c.flags;
    }
}

TEST(KxmidiLibrary, offers_the_set_up_entries_by_name) {
    // The lookup goes by the plain name, so it finds the functions only when they are exported
    // without C++ name mangling.
    for (const char* name : {"midiSetup", "SETPROC"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    EXPECT_NE(reinterpret_cast<void*>(&midiSetup), nullptr);
}

} // namespace
