// The main window as the user meets it: its start, its buttons and pictures, both layouts, the
// pop-up menu, the info box and the quit path.
#include "main_window_fixture.h"

#include "entries.h"
#include "ids.h"
#include "resources/button_pictures.h"

#include <win/gdi.h>
#include <win/kernel.h>

#include <algorithm>
#include <set>
#include <utility>

using namespace orvgs;
using namespace orvialst;

namespace orvialst::main_window_test {
namespace {

using namespace slot;
using win::testing::MenuScript;

TEST_F(MainWindowFixture, starts_large_with_the_card_looked_up_and_no_output_open) {
    EXPECT_TRUE(boxes.shown().empty());
    for (const auto& c : midi.calls())
        EXPECT_NE(c.call, "open");
    EXPECT_EQ(editor.midiOut, 0);
    EXPECT_EQ(mainMidiSetup().outDevice, cardId);
    EXPECT_EQ(mainMidiSetup().phOut, &editor.midiOut);
    EXPECT_EQ(mainMidiSetup().phIn, nullptr);
    EXPECT_STREQ(editor.filePath, "*.orv");
    EXPECT_TRUE(largeLayout());

    char title[64] = {};
    win::GetWindowText(main, title, sizeof title);
    EXPECT_STREQ(title, "Orvial Set-Up");
    EXPECT_EQ(win::testing::shownIconWidth(main), programIconSize) << "the class icon is shown";
    win::RECT r{};
    win::GetWindowRect(main, &r);
    EXPECT_EQ(r.right - r.left, 501);
    EXPECT_EQ(r.bottom - r.top, win::GetSystemMetrics(win::SM_CYCAPTION) + 279);
    EXPECT_TRUE(win::IsWindowVisible(main));
    EXPECT_TRUE(win::IsWindowVisible(editor.listBox));
    EXPECT_EQ(placeOf(editor.listBox).x, 17);
    EXPECT_EQ(placeOf(editor.listBox).y, 49);
}

class StartWithoutCard : public MainWindowFixture {
  protected:
    win::testing::FakeMidiSetup devices() override {
        win::testing::FakeMidiSetup s;
        s.outputs.push_back({"Soft Synth"});
        return s;
    }
    void answersAtStart() override { boxes.answer(win::IDNO); }
};

TEST_F(StartWithoutCard, asks_whether_to_choose_another_device_and_opens_nothing_on_no) {
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Die VAV-10 Soundkarte konnte nicht geöffnet werden.\nSoll "
                                     "stattdessen eine anderes Ausgabegerät ausgewählt werden?.");
    EXPECT_EQ(boxes.shown()[0].style, questionStyle);
    EXPECT_EQ(boxes.shown()[0].owner, main);
    EXPECT_EQ(modal.unexpected(), 0); // no choice dialog after No
    for (const auto& c : midi.calls())
        EXPECT_NE(c.call, "open");
    EXPECT_EQ(editor.midiOut, 0);
}

// No after the question leaves no device chosen: Midi Set-Up shows none, a send says so and
// offers the choice, and what is then chosen is what the send goes to.
TEST_F(StartWithoutCard, after_no_a_send_says_that_no_device_is_chosen_and_offers_the_choice) {
    boxes.clear();
    int preselected = -1;
    modal.then([&](win::HWND d) {
        preselected = static_cast<int>(win::SendDlgItemMessage(d, 200, win::LB_GETCURSEL, 0, 0));
        win::EndDialog(d, win::IDCANCEL);
    });
    press(cmdMidiSetup);
    EXPECT_EQ(preselected, 0) << "<< kein >>";

    insertEntry(new SettingEntry(entry(kindReverb, {{slot::reverbType, 4}})));
    midi.clear();
    boxes.answer(win::IDNO);
    press(cmdSendAll);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(
        boxes.shown()[0].text,
        "Es ist kein Midi-Ausgabegerät ausgewählt worden. Soll jetzt eines ausgewählt werden?");
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Fehler");
    EXPECT_EQ(boxes.shown()[0].style, questionStyle);
    EXPECT_TRUE(midi.sentBytes().empty());

    boxes.clear();
    boxes.answer(win::IDYES);
    modal.then([&](win::HWND d) {
        win::testing::chooseItem(win::GetDlgItem(d, 200), 1);
        win::testing::click(win::GetDlgItem(d, win::IDOK));
    });
    press(cmdSendAll);
    EXPECT_FALSE(midi.sentBytes().empty());
    ASSERT_FALSE(midi.calls().empty());
    EXPECT_EQ(midi.calls().front().device, 0u); // "Soft Synth", as chosen
    EXPECT_EQ(editor.midiOut, 0);
    EXPECT_EQ(mainMidiSetup().outDevice, 0u);
}

struct Place {
    int id, x, y, width, height;
    bool shown;
};
constexpr Place startPlaces[] = {
    {100, 0, 0, 82, 30, true},     {101, 83, 0, 82, 30, true},    {102, 166, 0, 82, 30, true},
    {103, 249, 0, 82, 30, true},   {104, 332, 0, 82, 30, true},   {105, 415, 0, 82, 30, true},
    {120, 349, 41, 65, 30, true},  {121, 349, 76, 65, 30, true},  {122, 349, 107, 65, 30, true},
    {123, 349, 142, 65, 30, true}, {124, 349, 173, 65, 30, true}, {125, 349, 208, 65, 30, true},
    {126, 349, 239, 65, 30, true}, {130, 415, 41, 65, 30, true},  {131, 415, 76, 65, 30, true},
    {132, 415, 107, 65, 30, true}, {133, 415, 142, 65, 30, true}, {134, 415, 173, 65, 30, true},
    {135, 415, 208, 65, 30, true}, {136, 415, 239, 65, 30, true}, {140, 349, 41, 65, 30, false},
    {141, 415, 41, 65, 30, false}, {143, 122, 62, 65, 30, false}, {137, 122, 93, 65, 30, false},
};

class ButtonPlaces : public MainWindowFixture {
  protected:
    void expectStartPlaces() {
        for (const Place& p : startPlaces) {
            SCOPED_TRACE(p.id);
            const win::HWND b = mainButton(p.id);
            ASSERT_NE(b, 0);
            EXPECT_EQ(win::GetDlgCtrlID(b), p.id);
            EXPECT_EQ(placeOf(b).x, p.x);
            EXPECT_EQ(placeOf(b).y, p.y);
            win::RECT r{};
            win::GetWindowRect(b, &r);
            EXPECT_EQ(r.right - r.left, p.width);
            EXPECT_EQ(r.bottom - r.top, p.height);
            EXPECT_EQ(visible(p.id), p.shown);
        }
    }
};

TEST_F(ButtonPlaces, every_button_stands_where_the_table_puts_it_and_four_start_hidden) {
    expectStartPlaces();
}

// The small layout: two columns with the same margin on the left and on the right of the
// client area, and nothing else shown, the buttons of the large layout neither.
TEST_F(ButtonPlaces, small_layout_shows_two_columns_alone_hides_the_list_and_back_restores_all) {
    press(cmdToggleLayout);
    EXPECT_FALSE(largeLayout());
    win::RECT r{};
    win::GetWindowRect(main, &r);
    EXPECT_EQ(r.right - r.left, 206);
    EXPECT_EQ(r.bottom - r.top, win::GetSystemMetrics(win::SM_CYCAPTION) + 126);
    win::RECT client{};
    win::GetClientRect(main, &client);
    EXPECT_FALSE(win::IsWindowVisible(editor.listBox));
    const struct {
        int id, x, y;
    } small[] = {{100, 17, 0},  {101, 17, 31},  {104, 17, 62},  {105, 17, 93},
                 {123, 122, 0}, {131, 122, 31}, {143, 122, 62}, {137, 122, 93}};
    int left = client.right, right = 0;
    for (const auto& s : small) {
        SCOPED_TRACE(s.id);
        EXPECT_TRUE(visible(s.id));
        EXPECT_EQ(placeOf(mainButton(s.id)).x, s.x);
        EXPECT_EQ(placeOf(mainButton(s.id)).y, s.y);
        win::RECT b{};
        win::GetWindowRect(mainButton(s.id), &b);
        left = std::min(left, static_cast<int>(placeOf(mainButton(s.id)).x));
        right = std::max(right, static_cast<int>(placeOf(mainButton(s.id)).x + b.right - b.left));
    }
    EXPECT_EQ(left, client.right - right) << "the same margin on either side";
    for (const Place& p : startPlaces)
        if (std::none_of(std::begin(small), std::end(small),
                         [&](const auto& s) { return s.id == p.id; })) {
            EXPECT_FALSE(visible(p.id)) << p.id;
        }

    press(cmdToggleLayoutSmall);
    EXPECT_TRUE(largeLayout());
    win::GetWindowRect(main, &r);
    EXPECT_EQ(r.right - r.left, 501);
    EXPECT_TRUE(win::IsWindowVisible(editor.listBox));
    expectStartPlaces();
}

TEST(ButtonPictures, every_label_fits_its_button_in_at_most_two_lines) {
    for (const ButtonLabel& b : buttonLabels()) {
        SCOPED_TRACE(b.label);
        const std::string shown = shownLabel(b.label);
        const std::vector<std::string> lines = labelLines(shown, b.width);
        ASSERT_GE(lines.size(), 1u);
        EXPECT_LE(lines.size(), 2u);
        std::string joined;
        for (const std::string& l : lines) {
            EXPECT_LE(letteringWidth(l), b.width - 8);
            joined += (joined.empty() ? "" : " ") + l;
        }
        EXPECT_EQ(joined, shown); // no word lost or cut
    }
    EXPECT_EQ(labelLines("MIDI Alles senden", 65),
              (std::vector<std::string>{"MIDI Alles", "senden"}));
    EXPECT_EQ(labelLines("Kanal", 82), (std::vector<std::string>{"Kanal"}));
}

TEST(ButtonPictures, every_character_of_the_labels_has_a_letter) {
    // A character without a glyph would leave a gap that no one notices until the screen.
    for (const ButtonLabel& b : buttonLabels()) {
        const std::string label = shownLabel(b.label);
        std::string withoutSpaces;
        for (char c : label)
            if (c != ' ') withoutSpaces += c;
        // every glyph is at least one pixel wide plus one of spacing, spaces aside
        int chars = 0;
        for (std::size_t i = 0; i < withoutSpaces.size(); ++i)
            if ((static_cast<unsigned char>(withoutSpaces[i]) & 0xC0) != 0x80) ++chars;
        EXPECT_GE(letteringWidth(withoutSpaces), 2 * chars - 1) << b.label;
    }
}

// The hot key's letter is underlined: the marked picture differs from the unmarked one only in
// one row under the lettering, below the letter at the start of "Kanal", in font and without.
TEST(ButtonPictures, the_hot_key_letter_is_underlined) {
    for (const ButtonLabel& marked :
         {ButtonLabel{100, "&Kanal", 82, 30}, ButtonLabel{131, "M&IDI Alles senden", 65, 30}}) {
        SCOPED_TRACE(marked.label);
        const std::string plainText = shownLabel(marked.label);
        const ButtonLabel plain{marked.id, plainText.c_str(), marked.width, marked.height};
        const Picture a = buttonPicture(marked, ButtonState::normal);
        const Picture b = buttonPicture(plain, ButtonState::normal);
        ASSERT_EQ(a.argb.size(), b.argb.size());
        std::set<int> rows;
        int left = a.width, right = -1, inkBelow = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * a.width + x);
                if (a.argb[i] == b.argb[i]) continue;
                rows.insert(y);
                left = std::min(left, x);
                right = std::max(right, x);
                inkBelow += a.argb[i] == 0xFF000000u;
            }
        ASSERT_EQ(rows.size(), 1u) << "one underline row";
        EXPECT_GE(right - left, 1);
        EXPECT_EQ(inkBelow, right - left + 1);
        EXPECT_LT(right, a.width / 2) << "under the first letters";
    }
}

// Every button has a hot key, and no two buttons shown together share one: the large layout
// with and without a parameter dialog, and the small layout.
TEST(ButtonPictures, the_buttons_shown_together_have_hot_keys_of_their_own) {
    const std::vector<int> large = {100, 101, 102, 103, 104, 105, 120, 121, 122, 123,
                                    124, 125, 126, 130, 131, 132, 133, 134, 135, 136};
    std::vector<int> withDialog = large;
    std::replace(withDialog.begin(), withDialog.end(), 120, 140);
    std::replace(withDialog.begin(), withDialog.end(), 130, 141);
    const std::vector<int> small = {100, 101, 104, 105, 123, 131, 143, 137};
    for (const auto& [name, ids] :
         {std::pair{"large", large}, std::pair{"dialog", withDialog}, std::pair{"small", small}}) {
        SCOPED_TRACE(name);
        std::set<char> keys;
        for (int id : ids) {
            const auto b = std::find_if(buttonLabels().begin(), buttonLabels().end(),
                                        [id](const ButtonLabel& l) { return l.id == id; });
            ASSERT_NE(b, buttonLabels().end()) << id;
            const char key = hotKeyOf(*b);
            EXPECT_NE(key, 0) << b->label;
            EXPECT_TRUE(keys.insert(key).second) << b->label << " shares " << key;
        }
    }
}

TEST(ButtonPictures, pressed_pictures_are_sunken_and_differ_from_the_normal_ones) {
    const ButtonLabel b{121, "MIDI Senden", 65, 30};
    const Picture normal = buttonPicture(b, ButtonState::normal);
    const Picture pressed = buttonPicture(b, ButtonState::pressed);
    ASSERT_EQ(normal.width, 65);
    ASSERT_EQ(normal.height, 30);
    ASSERT_EQ(pressed.argb.size(), normal.argb.size());
    EXPECT_NE(pressed.argb, normal.argb);
    const auto at = [](const Picture& p, int x, int y) { return p.argb[y * p.width + x]; };
    EXPECT_EQ(at(normal, 1, 1), 0xFFFFFFFFu);  // raised: light top left
    EXPECT_EQ(at(pressed, 1, 1), 0xFF808080u); // sunken: shadow top left
    EXPECT_EQ(at(pressed, 63, 28), 0xFFC0C0C0u);
    int inkNormal = 0, inkPressed = 0;
    for (int y = 3; y < 27; ++y)
        for (int x = 3; x < 62; ++x) {
            inkNormal += at(normal, x, y) == 0xFF000000u;
            inkPressed += at(pressed, x, y) == 0xFF000000u;
        }
    EXPECT_GT(inkNormal, 40);
    EXPECT_EQ(inkNormal, inkPressed); // the same lettering, one pixel further down and right
}

// The lettering (and the send button's arrow) of every picture stays off the frame and bevel:
// nothing is drawn in the outer three pixels of any side, normal or pressed.
TEST(ButtonPictures, the_lettering_of_every_picture_keeps_clear_of_its_edges) {
    std::vector<std::pair<ButtonLabel, bool>> all;
    for (const ButtonLabel& b : buttonLabels())
        all.emplace_back(b, false);
    all.emplace_back(sendButtonLabel, true);
    for (const auto& [b, arrow] : all)
        for (const ButtonState state : {ButtonState::normal, ButtonState::pressed}) {
            SCOPED_TRACE(std::string(b.label) + (state == ButtonState::pressed ? " pressed" : ""));
            const Picture p = buttonPicture(b, state, arrow);
            ASSERT_EQ(p.width, b.width);
            ASSERT_EQ(p.height, b.height);
            int left = p.width, right = -1, top = p.height, bottom = -1;
            for (int y = 1; y < p.height - 1; ++y)
                for (int x = 1; x < p.width - 1; ++x) {
                    const std::uint32_t c = p.argb[static_cast<std::size_t>(y * p.width + x)];
                    if (c != 0xFF000000u && c != 0xFF800000u) continue; // lettering or arrow
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            ASSERT_GE(right, 0) << "no lettering";
            EXPECT_GE(left, 3);
            EXPECT_LE(right, p.width - 4);
            EXPECT_GE(top, 3);
            EXPECT_LE(bottom, p.height - 4);
        }
}

// The labels are the dialogs' face, and unsmoothed: a picture holds only the button's own
// colours, so it is the same wherever the font files are, and its ink is that face's lettering.
TEST(ButtonPictures, are_lettered_in_the_dialog_face_without_smoothing) {
    const std::set<std::uint32_t> palette = {0xFFC0C0C0u, 0xFFFFFFFFu, 0xFF808080u, 0xFF000000u,
                                             0xFF800000u};
    std::vector<std::pair<ButtonLabel, bool>> all;
    for (const ButtonLabel& b : buttonLabels())
        all.emplace_back(b, false);
    all.emplace_back(sendButtonLabel, true);
    for (const auto& [b, arrow] : all)
        for (const ButtonState state :
             {ButtonState::normal, ButtonState::pressed, ButtonState::focused}) {
            SCOPED_TRACE(b.label);
            const Picture p = buttonPicture(b, state, arrow);
            for (const std::uint32_t c : p.argb)
                ASSERT_TRUE(palette.count(c)) << std::hex << c;
        }

    // One line, so its place is plain: centred across, whole lines centred down.
    const ButtonLabel kanal{100, "Kanal", 82, 30};
    const win::Lettering look{11, 0xFF000000u};
    int line = 0;
    const int width = win::drawLettering(nullptr, 0, 0, 0, 0, "Kanal", look, &line);
    ASSERT_GT(width, 0);
    EXPECT_EQ(letteringWidth("Kanal"), width);
    std::vector<std::uint32_t> expected(82 * 30, 0xFFC0C0C0u);
    win::drawLettering(expected.data(), 82, 30, (82 - width) / 2, (30 - line) / 2, "Kanal", look);
    const Picture p = buttonPicture(kanal, ButtonState::normal);
    int ink = 0;
    for (int y = 3; y < 27; ++y)
        for (int x = 3; x < 79; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * 82 + x);
            const bool inked = p.argb[i] == 0xFF000000u;
            EXPECT_EQ(inked, expected[i] == 0xFF000000u) << x << "," << y;
            ink += inked;
        }
    EXPECT_GT(ink, 30);
}

TEST_F(MainWindowFixture, every_button_has_its_pictures_under_the_program_instance) {
    std::set<int> ids;
    for (const Place& p : startPlaces)
        ids.insert(p.id);
    for (int id : ids) {
        SCOPED_TRACE(id);
        const win::HBITMAP normal =
            win::LoadBitmap(programInstance(), win::MAKEINTRESOURCE(1000 + id));
        const win::HBITMAP pressed =
            win::LoadBitmap(programInstance(), win::MAKEINTRESOURCE(3000 + id));
        EXPECT_NE(normal, 0);
        EXPECT_NE(pressed, 0);
        win::DeleteObject(normal);
        win::DeleteObject(pressed);
    }
    for (int id : {1500, 3500, 5500}) {
        const win::HBITMAP b = win::LoadBitmap(programInstance(), win::MAKEINTRESOURCE(id));
        EXPECT_NE(b, 0) << id;
        win::DeleteObject(b);
    }
    EXPECT_NE(win::LoadIcon(programInstance(), win::MAKEINTRESOURCE(1)), 0);
}

TEST_F(MainWindowFixture, menu_button_offers_the_three_submenus_and_its_choice_is_carried_out) {
    press(cmdToggleLayout); // the menu button shows in the small layout
    list({entry(kindReverb, {{reverbType, 4}})});
    MenuScript menus;
    menus.choose(cmdNewList);
    boxes.answer(win::IDNO);
    press(cmdMenu);

    ASSERT_EQ(menus.shown().size(), 1u);
    const auto& top = menus.shown()[0];
    ASSERT_EQ(top.size(), 3u);
    const auto texts = [](const std::vector<win::testing::ShownMenuItem>& items) {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i.flags == win::MF_SEPARATOR ? "-"
                                                       : std::to_string(i.command) + " " + i.text);
        return out;
    };
    EXPECT_EQ(top[0].text, "&Datei");
    EXPECT_EQ(top[1].text, "&Set-Up");
    EXPECT_EQ(top[2].text, "&Midi");
    for (const auto& t : top)
        EXPECT_EQ(t.flags, win::MF_POPUP);
    EXPECT_EQ(texts(top[0].submenu),
              (std::vector<std::string>{"124 &Neu", "123 Ö&ffnen...", "133 &Speichern...", "-",
                                        "136 &Größe ändern", "135 Inf&o...", "134 &Beenden"}));
    EXPECT_EQ(texts(top[1].submenu),
              (std::vector<std::string>{"100 &Kanal", "101 &Schlagzeug", "102 K&anäle",
                                        "103 S&timmen", "104 &Hall", "105 &Chorus"}));
    EXPECT_EQ(texts(top[2].submenu),
              (std::vector<std::string>{"122 &Kanäle senden", "132 Schlag&zeug senden",
                                        "131 &Alles senden", "127 Vom Gerät &holen ...", "-",
                                        "125 Set-&Up"}));

    // The chosen "&Neu" reached the window as its command: the question of the new list.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Sollen die eingegebenen Daten gelöscht werden ?");
    EXPECT_EQ(listCount(), 1);

    press(cmdMenu); // dismissed: nothing happens
    EXPECT_EQ(menus.shown().size(), 2u);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// The info box runs its own loop; a timer of a window of the test's own acts meanwhile.
win::HWND infoSeen = 0;
win::LRESULT infoStepProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                          win::LPARAM lParam) {
    if (message == win::WM_TIMER) {
        win::KillTimer(hwnd, 1);
        infoSeen = win::FindWindow("KXInfo", nullptr);
        if (infoSeen) win::testing::keyDown(infoSeen, win::VK_SPACE);
        return 0;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

// Tab goes from button to button and the one it reaches shows the dotted frame; the others
// show none. Counted along the frame's top row, four pixels inside the picture.
TEST_F(MainWindowFixture, the_button_tab_reaches_shows_a_dotted_frame) {
    const auto dots = [](win::HWND button) {
        const win::testing::Shown shown = win::testing::shownPixels(button);
        int n = 0;
        for (int x = 4; x < shown.width - 4; ++x)
            n += shown.at(x, 4) == win::RGB(0, 0, 0);
        return n;
    };
    win::SetFocus(mainButton(kindChannel));
    win::testing::pumpMessages();
    for (int step = 0; step < 3; ++step) {
        const win::HWND focused = win::GetFocus();
        SCOPED_TRACE(win::GetDlgCtrlID(focused));
        ASSERT_NE(focused, 0);
        EXPECT_GE(dots(focused), 20) << "the focus shows";
        for (int id : {kindDrum, kindTuning, cmdInfo})
            if (mainButton(id) != focused) {
                EXPECT_EQ(dots(mainButton(id)), 0) << id;
            }
        win::testing::pressKey(win::VK_TAB);
        EXPECT_NE(win::GetFocus(), focused) << "Tab moves on";
    }
}

// Tab goes round the list and the shown buttons in the order they were made, and stops nowhere
// else: not on the window itself, where no focus can be seen.
TEST_F(MainWindowFixture, tab_goes_round_the_list_and_the_shown_buttons_alone) {
    win::SetFocus(editor.listBox);
    win::testing::pumpMessages();
    std::vector<int> order;
    for (int i = 0; i < 22; ++i) {
        order.push_back(win::GetDlgCtrlID(win::GetFocus()));
        win::testing::pressKey(win::VK_TAB);
    }
    const std::vector<int> expected = {300, 100, 101, 102, 103, 104, 105, 120, 121, 122, 123,
                                       124, 125, 126, 130, 131, 132, 133, 134, 135, 136, 300};
    EXPECT_EQ(order, expected);
}

TEST_F(MainWindowFixture, info_shows_the_info_box_until_a_key_dismisses_it) {
    win::WNDCLASS wc;
    wc.lpfnWndProc = infoStepProc;
    wc.lpszClassName = "InfoStepper";
    win::RegisterClass(&wc);
    const win::HWND stepper =
        win::CreateWindow("InfoStepper", "", win::WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    infoSeen = 0;
    win::SetTimer(stepper, 1, 20, nullptr);
    press(cmdInfo); // returns once the box is gone
    win::DestroyWindow(stepper);
    EXPECT_NE(infoSeen, 0);
    EXPECT_FALSE(win::IsWindow(infoSeen));
    EXPECT_TRUE(win::IsWindow(main));
}

// --- quit path ---------------------------------------------------------------------------------

TEST_F(MainWindowFixture, closing_an_empty_list_never_asks_and_ends_with_quit_code_0) {
    press(cmdQuit);
    EXPECT_FALSE(win::IsWindow(main));
    EXPECT_TRUE(boxes.shown().empty());
    win::MSG msg;
    ASSERT_TRUE(win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE));
    while (msg.message != win::WM_QUIT && win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
    }
    EXPECT_EQ(msg.message, win::WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(MainWindowFixture, unsaved_changes_are_asked_about_and_no_keeps_the_program_running) {
    list({entry(kindReverb, {{reverbType, 4}})});
    editor.listSaved = 0;
    boxes.answer(win::IDNO);
    win::SendMessage(main, win::WM_CLOSE, 0, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Die Änderungen der Midi-Daten sind noch nicht gespeichert.\n\nTrotzdem beenden ?");
    EXPECT_EQ(boxes.shown()[0].caption, "Beenden ?");
    EXPECT_EQ(boxes.shown()[0].style, questionStyle);
    EXPECT_TRUE(win::IsWindow(main));
    EXPECT_EQ(listCount(), 1);

    boxes.answer(win::IDYES);
    win::SendMessage(main, win::WM_CLOSE, 0, 0);
    EXPECT_FALSE(win::IsWindow(main));
    EXPECT_EQ(editor.entryList, nullptr);
}

TEST_F(MainWindowFixture, a_saved_list_closes_without_a_question) {
    list({entry(kindReverb, {{reverbType, 4}})});
    editor.listSaved = 1;
    win::SendMessage(main, win::WM_CLOSE, 0, 0);
    EXPECT_FALSE(win::IsWindow(main));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MainWindowFixture, a_failing_close_of_the_open_output_is_reported_then_asked_about) {
    midi.setup().outputs[cardId].closeError = win::MMSYSERR_INVALHANDLE;
    press(cmdKeyboard); // keeps the output open
    ASSERT_NE(editor.midiOut, 0);
    const win::HWND keyboard = keyboardWindow();
    ASSERT_NE(keyboard, 0);

    boxes.answer(win::IDOK); // the report
    boxes.answer(win::IDNO); // the warning
    win::SendMessage(main, win::WM_CLOSE, 0, 0);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Fehler");
    EXPECT_EQ(boxes.shown()[1].text, "Soll Orvial Set-Up trotzdem beendet werden?\n\nV o r s i c "
                                     "h t:\nDies kann zu Systemfehlern führen !!!");
    EXPECT_EQ(boxes.shown()[1].caption, "Warnung ignorieren");
    EXPECT_EQ(boxes.shown()[1].style, questionStyle);
    EXPECT_TRUE(win::IsWindow(main));
    EXPECT_TRUE(win::IsWindow(keyboard));

    midi.setup().outputs[cardId].closeError = win::MMSYSERR_NOERROR;
    win::SendMessage(main, win::WM_CLOSE, 0, 0); // the retry closes it
    EXPECT_FALSE(win::IsWindow(main));
    EXPECT_FALSE(win::IsWindow(keyboard));
    EXPECT_EQ(midi.openHandles(), 0);
}

TEST_F(MainWindowFixture, yes_to_the_warning_quits_although_the_output_would_not_close) {
    midi.setup().outputs[cardId].closeError = win::MMSYSERR_INVALHANDLE;
    press(cmdKeyboard);
    ASSERT_NE(editor.midiOut, 0);
    boxes.answer(win::IDOK);
    boxes.answer(win::IDYES);
    win::SendMessage(main, win::WM_CLOSE, 0, 0);
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_FALSE(win::IsWindow(main));
}

} // namespace
} // namespace orvialst::main_window_test
