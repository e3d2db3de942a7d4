// The main window's commands, given by clicking its buttons or as the dialogs post them: the
// sends with the output opened and closed around them, the list commands, the keyboard, the
// parameter dialog's side and storing from a dialog.
#include "main_window_fixture.h"

#include "entries.h"
#include "ids.h"

#include <kxmidi/keyboard.h>

#include <functional>

using namespace orvgs;
using namespace orvialst;

namespace orvialst::main_window_test {
namespace {

using namespace slot;
using Bytes = std::vector<win::BYTE>;

// The byte before F7 is a checksum that brings address and data to a multiple of 128: 01 + 00 + 04
// + 50 is 55 hex, and 80 - 55 gives 2B. Whoever alters a data byte here has to work it out again.
// The middle address byte 00 belongs to channel 10, not to channel 1.
const Bytes channel10Cutoff{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x04, 0x50, 0x2B, 0xF7};
const Bytes reverbType4{0xF0, 0x41, 0x10, 0x56, 0x12, 0x00, 0x00, 0x00, 0x04, 0x7C, 0xF7};
const Bytes drumPart{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x01, 0x01, 0x7D, 0xF7};
// A drum entry's control changes end by setting the parameter number to none, on channel 10.
const Bytes drumNoParameter{0xB9, 0x65, 0x7F, 0xB9, 0x64, 0x7F};

// Encodes to channel10Cutoff. The entry holds the raw value, so 0x50 appears unchanged as the data
// byte of the message.
SettingEntry channelEntry() {
    return entry(kindChannel, {{channel, 10}, {cafTvfCutoff, 0x50}});
}
SettingEntry reverbEntry() {
    return entry(kindReverb, {{reverbType, 4}});
}
// Only the note is set and no drum parameter, so a send yields drumPart and drumNoParameter with
// no value between them.
SettingEntry drumEntry() {
    return entry(kindDrum, {{note, 36}});
}

// Joins the parts in argument order, which matters because the tests compare the whole sequence of
// sent bytes.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class Commands : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Has to come after the fixture's own set-up: it drops whatever that recorded, so the
        // exact call lists in the tests count only what the test itself causes.
        midi.clear();
    }
    // Rows are sorted by text; the row of the entry of that kind.
    int rowOf(int kind) const {
        // A row without an entry gives null and is passed over. Sixteen rows are ample for lists
        // of at most three entries. The -1 for a missing kind is also what select() takes for no
        // selection.
        for (int row = 0; row < 16; ++row)
            if (const SettingEntry* e = entryForRow(row); e && e->kind == kind) return row;
        return -1;
    }
};

// --- sending -----------------------------------------------------------------------------------

TEST_F(Commands, list_sends_open_the_card_send_their_kinds_and_close_again) {
    // When everything is sent, the drum entry is split: its part message goes out first, the
    // channel and reverb messages follow, and its closing control changes come last. The send of
    // the drums alone puts the same two pieces next to each other.
    const struct {
        int button;
        Bytes bytes;
    } cases[] = {
        {cmdSendAll, concat({drumPart, channel10Cutoff, reverbType4, drumNoParameter})},
        {cmdSendChannels, channel10Cutoff},
        {cmdSendDrums, concat({drumPart, drumNoParameter})},
    };
    list({reverbEntry(), drumEntry(), channelEntry()}); // newest first: channel, drum, reverb
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The record must be emptied for each button, or the bytes and calls of the previous case
        // would be counted again.
        midi.clear();
        press(c.button);
        EXPECT_EQ(midi.sentBytes(), c.bytes);
        EXPECT_EQ(midiCalls(), (std::vector<std::string>{"open", "send", "close"}));
        // Stops the test before front() is used on an empty record.
        ASSERT_FALSE(midi.calls().empty());
        EXPECT_EQ(midi.calls().front().device, cardId);
        // A handle of 0 means that no output is open, so the next case has to open the card anew.
        EXPECT_EQ(editor.midiOut, 0);
        EXPECT_EQ(destination(), toDevice);
        EXPECT_EQ(messageSelection(), bothMessages);
    }
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(listCount(), 3);
}

TEST_F(Commands, send_one_sends_only_the_selected_row) {
    list({reverbEntry(), channelEntry()});
    select(-1);
    press(cmdSendEntry); // nothing selected: nothing at all
    EXPECT_TRUE(midi.calls().empty());

    select(rowOf(kindReverb));
    press(cmdSendEntry);
    EXPECT_EQ(midi.sentBytes(), reverbType4);
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"open", "send", "close"}));
    EXPECT_EQ(listCount(), 2);
    // The newest entry heads the list, so the channel entry comes first and reverb second. Sending
    // one row must not cut it out of this chain.
    EXPECT_EQ(editor.entryList->next->kind, kindReverb); // the list keeps its links
    EXPECT_EQ(editor.entryList->next->next, nullptr);
}

TEST_F(Commands, an_empty_list_is_refused_with_the_caption_of_the_send) {
    for (int button : {cmdSendChannels, cmdSendAll, cmdSendDrums}) {
        SCOPED_TRACE(button);
        // Leaves one box per button in the record, so that index 0 is the refusal just caused.
        boxes.clear();
        boxes.answer(win::IDOK);
        press(button);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Keine Midi-Daten vorhanden!");
        EXPECT_EQ(boxes.shown()[0].caption, "Midi-Daten senden");
        EXPECT_EQ(boxes.shown()[0].style, tellStyle);
        EXPECT_EQ(boxes.shown()[0].owner, main);
    }
    EXPECT_TRUE(midi.calls().empty());
}

TEST_F(Commands, an_output_that_will_not_open_gets_nothing_encoded) {
    // Makes the card report that it is already in use, so the failure comes from opening and not
    // from an empty list.
    midi.setup().outputs[cardId].openError = win::MMSYSERR_ALLOCATED;
    list({reverbEntry()});
    boxes.answer(win::IDNO); // KXMIDI: choose another instead?
    press(cmdSendAll);
    // The question about another device is the only box; after the refusal no second message may
    // follow.
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(midi.sentBytes().empty());
    EXPECT_EQ(editor.midiOut, 0);
}

TEST_F(Commands, the_mappers_port_is_kept_open_and_a_send_with_nothing_connected_says_so) {
    mainMidiSetup().outDevice = win::MIDI_MAPPER;
    midi.setup().mapperConnected = false;
    list({reverbEntry()});
    boxes.answer(win::IDOK);
    press(cmdSendAll);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("ist nichts verbunden; es wurde nichts gesendet"),
              std::string::npos)
        << boxes.shown()[0].text;
    EXPECT_EQ(boxes.shown()[0].caption, "Midi-Daten senden");
    EXPECT_TRUE(midi.sentBytes().empty());
    // The port stays for a synthesizer to be connected to it.
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"open"}));
    ASSERT_NE(editor.midiOut, 0);

    midi.clear();
    midi.setup().mapperConnected = true;
    press(cmdSendAll);
    select(0);
    press(cmdSendEntry);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(midi.sentBytes(), concat({reverbType4, reverbType4}));
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"send"})) << "no open or close around it";

    // The keyboard plays on the same port; closing it closes the port with it.
    press(cmdKeyboard);
    ASSERT_NE(keyboardWindow(), 0);
    EXPECT_EQ(boxes.shown().size(), 1u) << "no question about an output already open";
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"send"}));
    press(cmdKeyboard);
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"send", "close"}));
    EXPECT_EQ(editor.midiOut, 0);
}

TEST_F(Commands, the_mappers_port_is_closed_when_the_editor_ends) {
    mainMidiSetup().outDevice = win::MIDI_MAPPER;
    list({reverbEntry()});
    press(cmdSendAll);
    EXPECT_EQ(midi.sentBytes(), reverbType4);
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"open", "send"}));
    editor.listSaved = 1;
    win::SendMessage(main, win::WM_CLOSE, 0, 0);
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"open", "send", "close"}));
}

// --- keyboard ------------------------------------------------------------------------------------

TEST_F(Commands, keyboard_opens_below_the_window_shares_the_output_and_closes_it_again) {
    list({reverbEntry()});
    press(cmdKeyboard);
    const win::HWND keyboard = keyboardWindow();
    ASSERT_NE(keyboard, 0);
    ASSERT_NE(editor.midiOut, 0);
    // Opening the keyboard opens the output but sends nothing, and the output stays open for as
    // long as the keyboard does.
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"open"}));
    win::RECT mainRect{}, keyRect{};
    win::GetWindowRect(main, &mainRect);
    win::GetWindowRect(keyboard, &keyRect);
    EXPECT_EQ(keyRect.left, mainRect.left);
    EXPECT_EQ(keyRect.top, mainRect.bottom);

    midi.clear();
    press(cmdSendAll); // on the keyboard's output, neither opened nor closed
    EXPECT_EQ(midi.sentBytes(), reverbType4);
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"send"}));
    EXPECT_NE(editor.midiOut, 0);

    // Moving the window takes the keyboard along.
    win::SetWindowPos(main, 0, mainRect.left + 40, mainRect.top + 30, 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOZORDER);
    // Works off the queue before positions are read, so the check holds whether the keyboard moved
    // during SetWindowPos or through a posted message.
    win::testing::pumpMessages();
    win::GetWindowRect(main, &mainRect);
    win::GetWindowRect(keyboard, &keyRect);
    EXPECT_EQ(keyRect.left, mainRect.left);
    EXPECT_EQ(keyRect.top, mainRect.bottom);

    midi.clear();
    // The same button toggles: with the keyboard open it destroys the window and closes the output
    // that was opened for it.
    press(cmdKeyboard);
    EXPECT_FALSE(win::IsWindow(keyboard));
    EXPECT_EQ(keyboardWindow(), 0);
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"close"}));
    EXPECT_EQ(editor.midiOut, 0);
}

TEST_F(Commands, the_small_layout_closes_the_keyboard_and_its_output) {
    press(cmdKeyboard);
    const win::HWND keyboard = keyboardWindow();
    ASSERT_NE(keyboard, 0);
    press(cmdToggleLayout);
    EXPECT_FALSE(win::IsWindow(keyboard));
    EXPECT_EQ(editor.midiOut, 0);
    // Counts the handles on the device side. Setting editor.midiOut to 0 without closing the
    // output would pass the line above but not this one.
    EXPECT_EQ(midi.openHandles(), 0);
}

TEST_F(Commands, midi_set_up_asks_for_the_device_with_or_without_an_open_output) {
    // No output open: the dialog only records the choice; none is run here, so it is cancelled.
    int dialogsRun = 0;
    // Registers what to do once the modal dialog runs. Without an EndDialog here the button press
    // would not return.
    modal.then([&](win::HWND d) {
        ++dialogsRun;
        win::EndDialog(d, win::IDCANCEL);
    });
    press(cmdMidiSetup);
    EXPECT_EQ(dialogsRun, 1);
    EXPECT_EQ(editor.midiOut, 0);
    // Looks only for "open" instead of demanding an empty record, since the dialog may query the
    // devices without opening one.
    for (const auto& c : midi.calls())
        EXPECT_NE(c.call, "open");
}

// --- list commands -------------------------------------------------------------------------------

TEST_F(Commands, new_list_asks_only_when_there_is_something_to_lose) {
    press(cmdNewList);
    EXPECT_TRUE(boxes.shown().empty());

    list({reverbEntry(), channelEntry()});
    // Marks the list as changed; together with its two entries this is what makes the question
    // appear.
    editor.listSaved = 0;
    boxes.answer(win::IDNO);
    press(cmdNewList);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Daten löschen ?");
    EXPECT_EQ(boxes.shown()[0].style, questionStyle);
    EXPECT_EQ(listCount(), 2);

    boxes.answer(win::IDYES);
    press(cmdNewList);
    EXPECT_EQ(listCount(), 0);
    // The linked entries and the rows of the list box are separate, so both have to be checked for
    // emptiness.
    EXPECT_EQ(win::SendMessage(editor.listBox, win::LB_GETCOUNT, 0, 0), 0);
    // An emptied list has nothing left to lose and therefore counts as saved, although it was
    // marked unsaved before.
    EXPECT_EQ(editor.listSaved, 1);
}

TEST_F(Commands, delete_removes_the_selected_row_and_the_last_one_leaves_the_list_saved) {
    list({reverbEntry(), channelEntry()});
    // Starts from saved, so that the refused deletion can be seen to leave the flag at 1 and the
    // real one to set it to 0.
    editor.listSaved = 1;
    select(-1);
    press(cmdDeleteEntry); // no row selected: no question, nothing deleted
    EXPECT_TRUE(boxes.shown().empty());

    select(rowOf(kindReverb));
    boxes.answer(win::IDNO);
    press(cmdDeleteEntry);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Sollen die markierten Daten gelöscht werden ?");
    EXPECT_EQ(boxes.shown()[0].caption, "Daten löschen ?");
    EXPECT_EQ(listCount(), 2);
    EXPECT_EQ(editor.listSaved, 1);

    boxes.answer(win::IDYES);
    press(cmdDeleteEntry);
    EXPECT_EQ(listCount(), 1);
    EXPECT_EQ(editor.entryList->kind, kindChannel);
    EXPECT_EQ(editor.listSaved, 0);

    // The selection is made anew for the remaining entry, which is now row 0.
    select(0);
    boxes.answer(win::IDYES);
    press(cmdDeleteEntry);
    EXPECT_EQ(listCount(), 0);
    // Deleting the first of two entries gave 0, deleting the last gives 1: the flag depends on
    // whether anything is left, not just on a change.
    EXPECT_EQ(editor.listSaved, 1);
}

TEST_F(Commands, open_and_save_run_their_dialog_and_do_nothing_while_it_is_declined) {
    list({reverbEntry()});
    editor.listSaved = 0;
    int opened = 0, saved = 0;
    // Both replacements capture local counters by reference, so they must not outlive this test;
    // the last line puts the program's functions back. Returning false stands for a declined
    // dialog.
    mainWindowServices().openFileDialog = [&] {
        ++opened;
        return false;
    };
    mainWindowServices().saveFileDialog = [&] {
        ++saved;
        return false;
    };
    boxes.answer(win::IDYES); // add to the list rather than replace it
    press(cmdOpenFile);
    press(cmdSaveFile);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(listCount(), 1);
    // A declined save must not mark the list as saved, or the changes could later be dropped
    // without a question.
    EXPECT_EQ(editor.listSaved, 0);
    mainWindowServices() = programServices(); // the program's own again
}

// --- the parameter dialog's side -----------------------------------------------------------------

TEST_F(Commands, without_the_dialogs_a_kind_button_leaves_the_window_as_it_was) {
    // A dialog whose window cannot be made.
    mainWindowServices().makeParamDialog = [](int, win::HWND) -> std::unique_ptr<OpenParamDialog> {
        return nullptr;
    };
    // The kind constants serve as button identifiers too, so the pressed button itself says which
    // dialog is wanted.
    press(kindChorus);
    EXPECT_TRUE(visible(cmdEditEntry));
    EXPECT_TRUE(visible(cmdDeleteEntry));
    EXPECT_FALSE(visible(cmdStoreEntry));
    EXPECT_FALSE(visible(cmdBackToList));
    // A failed dialog must leave no working entry behind, because a later command could take it
    // for that of an open dialog.
    EXPECT_EQ(editor.editEntry, nullptr);
}

TEST_F(Commands, a_kind_button_swaps_in_eintrag_and_liste_and_a_second_replaces_the_dialog) {
    useStandInDialogs();
    press(kindChorus);
    ASSERT_EQ(dialogs.madeKinds, (std::vector<int>{kindChorus}));
    EXPECT_FALSE(visible(cmdEditEntry));
    EXPECT_FALSE(visible(cmdDeleteEntry));
    EXPECT_TRUE(visible(cmdStoreEntry));
    EXPECT_TRUE(visible(cmdBackToList));
    ASSERT_NE(editor.editEntry, nullptr);
    // The working entry is blank at first. Its kind is not taken from the button.
    EXPECT_EQ(editor.editEntry->kind, kindBlank);

    // Over the list in the large layout: at ((332 - 132 * 8 / 4) / 2, 32), 133 x 99 units.
    const win::HWND first = dialogs.windows[0];
    // 132 dialog units are 264 pixels wide; 332 - 264 leaves 68, and half of that is the margin of
    // 34.
    EXPECT_EQ(placeOf(first).x, 34);
    EXPECT_EQ(placeOf(first).y, 32);

    editor.editEntry->values[chorusLevel] = 5; // typed but never stored
    press(kindReverb);
    EXPECT_FALSE(win::IsWindow(first));
    EXPECT_EQ(dialogs.madeKinds, (std::vector<int>{kindChorus, kindReverb}));
    // Unset values are -1, so the typed 5 went with the first dialog and the second one began with
    // a fresh entry.
    EXPECT_EQ(editor.editEntry->values[chorusLevel], -1);
    EXPECT_EQ(listCount(), 0);
    EXPECT_TRUE(visible(cmdStoreEntry));

    press(cmdStoreEntry); // Eintrag asks the dialog to store
    EXPECT_EQ(dialogs.commandsReceived, (std::vector<win::WPARAM>{cmdStoreEntry}));

    press(cmdBackToList); // Liste closes it without storing
    EXPECT_FALSE(win::IsWindow(dialogs.windows[1]));
    EXPECT_EQ(editor.editEntry, nullptr);
    EXPECT_EQ(listCount(), 0);
    EXPECT_TRUE(visible(cmdEditEntry));
    EXPECT_TRUE(visible(cmdDeleteEntry));
    EXPECT_FALSE(visible(cmdStoreEntry));
    EXPECT_FALSE(visible(cmdBackToList));
}

TEST_F(Commands, edit_opens_a_copy_of_the_selected_row_but_never_over_an_open_dialog) {
    useStandInDialogs();
    list({reverbEntry(), channelEntry()});
    select(-1);
    press(cmdEditEntry); // nothing selected
    EXPECT_TRUE(dialogs.madeKinds.empty());

    select(rowOf(kindChannel));
    press(cmdEditEntry);
    ASSERT_EQ(dialogs.madeKinds, (std::vector<int>{kindChannel}));
    ASSERT_NE(editor.editEntry, nullptr);
    // The dialog works on its own copy, detached from the chain, so typing cannot alter the listed
    // entry before it is stored.
    EXPECT_NE(editor.editEntry, editor.entryList);
    EXPECT_EQ(editor.editEntry->next, nullptr);
    EXPECT_TRUE(equalEntries(*editor.editEntry, channelEntry()));
    EXPECT_EQ(editor.editEntry->values[cafTvfCutoff], 0x50);

    press(cmdEditEntry); // a dialog is open: nothing
    EXPECT_EQ(dialogs.madeKinds.size(), 1u);
    // Needed before the double-click, which would otherwise meet an open dialog and do nothing.
    press(cmdBackToList);

    // A double-click on a row edits it as well.
    win::testing::doubleClickItem(editor.listBox, rowOf(kindReverb));
    win::testing::pumpMessages();
    EXPECT_EQ(dialogs.madeKinds, (std::vector<int>{kindChannel, kindReverb}));
}

TEST_F(Commands, send_with_a_dialog_open_collects_first_and_reports_what_it_must) {
    useStandInDialogs();
    press(kindAssign);

    // The collect result steers the send: 3 stands for too many voices, 1 for a collected entry
    // and 0 for a refusal the dialog has already reported.
    dialogs.collectResult = 3;
    boxes.answer(win::IDOK);
    press(cmdSendEntry);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Insgesamt sind höchstens 26 Stimmen für alle 16 Kanäle möglich!");
    EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
    EXPECT_EQ(boxes.shown()[0].style, win::MB_OK | win::MB_ICONINFORMATION);

    dialogs.collectResult = 1;
    // Collecting succeeds here, but the entry has no values. The refusal carries the caption "Midi
    // Senden", unlike the "Midi-Daten senden" of the list commands.
    dialogs.collected = entry(kindChannel); // nothing set
    boxes.clear();
    boxes.answer(win::IDOK);
    press(cmdSendEntry);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Keine Midi-Daten vorhanden!");
    EXPECT_EQ(boxes.shown()[0].caption, "Midi Senden");

    dialogs.collected = reverbEntry();
    list({channelEntry()}); // not part of a one-entry send
    press(cmdSendEntry);
    EXPECT_EQ(midi.sentBytes(), reverbType4);
    // The record was not cleared since the set-up, so this also proves that the two refused sends
    // before never opened the card.
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"open", "send", "close"}));
    ASSERT_NE(editor.editEntry, nullptr);
    EXPECT_TRUE(isEmptyEntry(editor.editEntry)); // blank again for the dialog
    EXPECT_EQ(editor.editEntry->kind, kindBlank);

    dialogs.collectResult = 0; // refused and reported by the dialog: nothing more
    midi.clear();
    boxes.clear();
    press(cmdSendEntry);
    EXPECT_TRUE(midi.calls().empty());
    EXPECT_TRUE(boxes.shown().empty());
    // One collect for each of the four presses: the results 3, 1, 1 and 0.
    EXPECT_EQ(dialogs.collects, 4);
}

TEST_F(Commands, an_open_dialog_follows_the_layout_and_the_window) {
    useStandInDialogs();
    press(kindChannel);
    const win::HWND dialog = dialogs.windows[0];
    press(cmdToggleLayout);
    const int above =
        win::GetSystemMetrics(win::SM_CYCAPTION) + win::GetSystemMetrics(win::SM_CYBORDER);
    EXPECT_EQ(placeOf(dialog).x, smallWindowWidth - 1);
    EXPECT_EQ(placeOf(dialog).y, -above);
    win::RECT r{};
    win::GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right - r.left, 174 * 8 / 4);
    EXPECT_EQ(r.bottom - r.top, 99 * 16 / 8);

    win::GetWindowRect(main, &r);
    win::SetWindowPos(main, 0, r.left + 25, r.top + 15, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
    win::testing::pumpMessages();
    EXPECT_EQ(placeOf(dialog).x, smallWindowWidth - 1);
    EXPECT_EQ(placeOf(dialog).y, -above);

    press(cmdToggleLayoutSmall);
    EXPECT_EQ(placeOf(dialog).x, 34);
    EXPECT_EQ(placeOf(dialog).y, 32);
    win::GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right - r.left, 133 * 8 / 4);
}

// --- storing from a dialog (142) -----------------------------------------------------------------

class Storing : public Commands {
  protected:
    // A working entry as an open dialog would leave it.
    SettingEntry* prepare(const SettingEntry& e) {
        // The editor owns the working entry, so an earlier one is freed before it is replaced. The
        // returned pointer is only for comparing addresses and must not be deleted by the test.
        delete editor.editEntry;
        editor.editEntry = new SettingEntry(e);
        return editor.editEntry;
    }
};

TEST_F(Storing, an_empty_entry_is_dropped_silently_unless_the_dialog_stays_open) {
    // The channel is only the key. With no value beside it the entry counts as empty.
    prepare(entry(kindChannel, {{channel, 3}}));
    editor.listSaved = 1;
    // The second argument tells how the dialog ended: 1 stores and closes, 2 stores and stays
    // open, 0 closes without storing.
    post(cmdFromDialog, 1);
    EXPECT_EQ(editor.editEntry, nullptr);
    EXPECT_EQ(listCount(), 0);
    EXPECT_EQ(editor.listSaved, 1);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(visible(cmdEditEntry));
    EXPECT_FALSE(visible(cmdStoreEntry));

    SettingEntry* kept = prepare(entry(kindChannel, {{channel, 3}}));
    post(cmdFromDialog, 2);
    EXPECT_EQ(editor.editEntry, kept); // the open dialog goes on using it
    EXPECT_EQ(listCount(), 0);
}

TEST_F(Storing, store_and_close_hands_the_entry_to_the_list) {
    SettingEntry* e = prepare(reverbEntry());
    editor.listSaved = 1;
    post(cmdFromDialog, 1);
    // The same address shows that the list takes over the object itself, not a copy. editEntry
    // must then be null, or the entry would have two owners.
    EXPECT_EQ(editor.entryList, e);
    EXPECT_EQ(editor.editEntry, nullptr);
    EXPECT_EQ(editor.listSaved, 0);
    EXPECT_EQ(win::SendMessage(editor.listBox, win::LB_GETCOUNT, 0, 0), 1);
}

TEST_F(Storing, store_and_stay_gives_the_dialog_a_fresh_blank_entry) {
    SettingEntry* e = prepare(reverbEntry());
    post(cmdFromDialog, 2);
    EXPECT_EQ(editor.entryList, e);
    ASSERT_NE(editor.editEntry, nullptr);
    // Were it still the same object, further typing in the open dialog would change the entry
    // already in the list.
    EXPECT_NE(editor.editEntry, e);
    EXPECT_EQ(editor.editEntry->kind, kindBlank);
    EXPECT_TRUE(isEmptyEntry(editor.editEntry));
}

TEST_F(Storing, closed_without_storing_discards_the_working_entry) {
    prepare(reverbEntry());
    editor.listSaved = 1;
    post(cmdFromDialog, 0);
    EXPECT_EQ(editor.editEntry, nullptr);
    EXPECT_EQ(listCount(), 0);
    EXPECT_EQ(editor.listSaved, 1);
}

TEST_F(Storing, a_duplicate_is_replaced_on_yes_and_kept_on_no) {
    // The two entries differ only in level, 10 listed and 90 prepared, so the level left in the
    // list tells which one survived. On yes it is 90; on no it stays 10, and the working entry
    // outlives the answer only if the dialog stays open.
    const struct {
        int answer;
        win::LPARAM how;
        int listedLevel;       // the reverb level of the listed entry afterwards
        bool workingEntryKept; // editEntry still the prepared one
    } cases[] = {
        {win::IDYES, 1, 90, false},
        {win::IDNO, 1, 10, false},
        {win::IDNO, 2, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " lParam " << c.how);
        // Without this the entry of the previous case would remain, and the count of one below
        // would fail.
        clearEntries();
        list({entry(kindReverb, {{reverbType, 4}, {reverbLevel, 10}})});
        boxes.clear();
        boxes.answer(c.answer);
        SettingEntry* e = prepare(entry(kindReverb, {{reverbType, 4}, {reverbLevel, 90}}));
        post(cmdFromDialog, c.how);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Entsprechende Midi-Daten sind bereits vorhanden. Sollen "
                                         "die vorhandenen Daten ersetzt werden ?");
        EXPECT_EQ(boxes.shown()[0].caption, "Doppelter Eintrag");
        EXPECT_EQ(boxes.shown()[0].style, questionStyle);
        ASSERT_EQ(listCount(), 1);
        EXPECT_EQ(editor.entryList->values[reverbLevel], c.listedLevel);
        // Compares only addresses; e may already be gone at this point and must not be
        // dereferenced.
        EXPECT_EQ(editor.editEntry == e, c.workingEntryKept);
        if (!c.workingEntryKept && c.how == 1) {
            EXPECT_EQ(editor.editEntry, nullptr);
        }
        EXPECT_EQ(editor.listSaved, 0);
    }
}

TEST_F(Storing, a_changed_key_adds_the_edited_copy_beside_the_old_entry) {
    // Both entries have the same cutoff and differ in the channel, which is the key. Channel 2
    // therefore is no duplicate of channel 1, no question comes, and the old entry stays.
    list({entry(kindChannel, {{channel, 1}, {cafTvfCutoff, 3}})});
    prepare(entry(kindChannel, {{channel, 2}, {cafTvfCutoff, 3}}));
    post(cmdFromDialog, 1);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(listCount(), 2);
}

// Keys that close boxes and dialogs (a user answering many boxes, or one key too many) mean
// nothing to the main window: with unsaved changes no "Beenden ?" question comes, the window
// stays.
TEST_F(Commands, enter_and_escape_on_the_main_window_never_reach_the_quit_path) {
    list({entry(kindChorus, {{chorusLevel, 10}})});
    // Without unsaved changes a quit might pass without any question, and the empty box record
    // would prove less.
    editor.listSaved = 0;
    for (const win::HWND target :
         {main, mainButton(cmdQuit), mainButton(kindChannel), editor.listBox}) {
        // pressKey names no window, unlike keyDown and keyUp, so the focus is set first. The quit
        // button is among the targets because Enter on a focused button is the likeliest way to
        // trigger it.
        win::SetFocus(target);
        for (const win::UINT key : {win::VK_RETURN, win::VK_ESCAPE}) {
            win::testing::keyDown(target, key);
            win::testing::keyUp(target, key);
            win::testing::pressKey(key);
        }
    }
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(win::IsWindow(main));
    EXPECT_EQ(listCount(), 1);
}

} // namespace
} // namespace orvialst::main_window_test

namespace orvialst::main_window_test {
namespace {

bool inside(win::HWND control, win::HWND window) {
    for (win::HWND w = control; w; w = win::GetParent(w))
        if (w == window) return true;
    return false;
}

// An edited entry's dialog takes the keyboard as a new entry's does, whichever hand opened it.
TEST_F(MainWindowFixture, the_edited_entrys_dialog_has_the_focus_as_a_new_entrys_does) {
    win::HWND opened = 0;
    mainWindowServices().makeParamDialog = [&opened](int kind, win::HWND mainWindow) {
        std::unique_ptr<OpenParamDialog> d = programServices().makeParamDialog(kind, mainWindow);
        opened = d ? d->window() : 0;
        return d;
    };
    struct Case {
        const char* how;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"new entry button", [this] { press(kindChannel); }},
        {"Ändern button",
         [this] {
             select(0);
             press(cmdEditEntry);
         }},
        {"double click on the row", [] { win::testing::doubleClickItem(editor.listBox, 0); }},
        {"Enter in the list",
         [this] {
             select(0);
             win::testing::pressKey(win::VK_RETURN);
         }},
    };
    list({reverbEntry(), channelEntry()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        win::SetFocus(editor.listBox);
        opened = 0;
        c.open();
        ASSERT_NE(opened, 0);
        EXPECT_TRUE(inside(win::GetFocus(), opened)) << "focus on " << win::GetFocus();
        press(cmdBackToList);
    }
}

// The keyboard route of the main window: in the list Enter edits the row and Entf deletes it
// (after the question), and Alt opens the pop-up menu; the arrow keys still move in the list.
TEST_F(MainWindowFixture, enter_edits_entf_deletes_and_alt_opens_the_menu) {
    useStandInDialogs();
    list({reverbEntry(), channelEntry()});
    win::SetFocus(editor.listBox);
    select(0);

    win::testing::pressKey(win::VK_DOWN);
    EXPECT_EQ(win::SendMessage(editor.listBox, win::LB_GETCURSEL, 0, 0), 1);

    win::testing::pressKey(win::VK_RETURN);
    ASSERT_EQ(dialogs.madeKinds.size(), 1u);
    EXPECT_EQ(dialogs.madeKinds[0], entryForRow(1)->kind);
    press(cmdBackToList);

    win::SetFocus(editor.listBox);
    boxes.answer(win::IDYES);
    win::testing::pressKey(win::VK_DELETE);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Sollen die markierten Daten gelöscht werden ?");
    EXPECT_EQ(listCount(), 1);

    win::testing::MenuScript menus;
    win::SetFocus(editor.listBox);
    win::testing::pressKey(win::VK_MENU);
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(menus.shown()[0].size(), 3u);
    EXPECT_EQ(listCount(), 1);
}

// Alt and a button's hot key press that button, wherever the focus is in the window (a button,
// the list, the window itself), and only the button shown there: with a dialog open the letter
// of Ändern stores the entry (Eintrag), in the small layout the one of Größe ändern is its own.
TEST_F(MainWindowFixture, alt_and_a_hot_key_press_the_button_it_marks) {
    useStandInDialogs();
    struct Case {
        win::HWND focus;
        win::UINT key;
        int kind;
    };
    for (const Case& c :
         {Case{mainButton(cmdInfo), 'K', kindChannel}, Case{editor.listBox, 'Z', kindDrum},
          Case{main, 'T', kindTuning}, Case{mainButton(kindChorus), 'C', kindChorus}}) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)));
        dialogs.madeKinds.clear();
        win::SetFocus(c.focus);
        win::testing::pumpMessages();
        win::testing::pressAltKey(c.key);
        EXPECT_EQ(dialogs.madeKinds, std::vector<int>{c.kind});
        dialogs.commandsReceived.clear();
        win::SetFocus(mainButton(kindReverb)); // the keys are the dialog's while it has them
        win::testing::pumpMessages();
        win::testing::pressAltKey('R'); // Eintrag, in Ändern's place
        EXPECT_EQ(dialogs.commandsReceived, std::vector<win::WPARAM>{cmdStoreEntry});
        press(cmdBackToList);
    }
    win::SetFocus(mainButton(kindChannel));
    win::testing::pressAltKey('G');
    EXPECT_FALSE(largeLayout());
    win::testing::pressAltKey('P'); // Speichern, which the small window does not show
    EXPECT_EQ(modal.unexpected(), 0);
    win::testing::pressAltKey('G');
    EXPECT_TRUE(largeLayout());
}

// An open dialog stands over the list, narrower than it: the list is hidden while the dialog is
// open, so none of its rows shows beside the dialog, and comes back when the dialog closes, in
// whichever layout that happens.
TEST_F(MainWindowFixture, the_list_hides_behind_an_open_dialog_and_comes_back_when_it_closes) {
    useStandInDialogs();
    list({reverbEntry(), channelEntry()});
    const auto listShown = [] { return win::IsWindowVisible(editor.listBox) != 0; };
    ASSERT_TRUE(listShown());

    press(kindChannel);
    EXPECT_FALSE(listShown());
    press(cmdBackToList);
    EXPECT_TRUE(listShown());

    select(0);
    press(cmdEditEntry);
    EXPECT_FALSE(listShown());
    press(cmdToggleLayout); // small: no list anyway
    EXPECT_FALSE(listShown());
    press(cmdToggleLayoutSmall); // large again, the dialog still open
    EXPECT_FALSE(listShown());
    post(cmdFromDialog, 0); // the dialog's own Abbruch
    EXPECT_TRUE(listShown());
}

} // namespace
} // namespace orvialst::main_window_test
