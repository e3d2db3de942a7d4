#include "setup_fixture.h"

#include <win/bwcc.h>
#include <win/kernel.h>

#include <cstdlib>
#include <optional>

namespace setup_test {
namespace {

using win::HWND;

const std::string none = "<< kein >>";
const std::string broken = "Unbekannter/defekter Treiber";
const std::string mapper = "MIDI Mapper"; // the fake's name for it

std::string windowText(HWND hwnd) {
    char text[128] = {};
    win::GetWindowText(hwnd, text, sizeof text);
    return text;
}

// What a list of the dialog shows.
struct Listing {
    std::vector<std::string> entries;
    int selected = -1;
    bool operator==(const Listing&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Listing& l) {
    out << "selected " << l.selected << ":";
    for (const auto& e : l.entries)
        out << " [" << e << "]";
    return out;
}

Listing listing(HWND dialog, int id) {
    Listing l;
    const auto count = win::SendDlgItemMessage(dialog, id, win::LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        win::SendDlgItemMessage(dialog, id, win::LB_GETTEXT, static_cast<win::WPARAM>(i),
                                reinterpret_cast<win::LPARAM>(text));
        l.entries.emplace_back(text);
    }
    l.selected = static_cast<int>(win::SendDlgItemMessage(dialog, id, win::LB_GETCURSEL, 0, 0));
    return l;
}

// Saves a picture of the dialog when a folder for them is given (ORVIAL_SCREENSHOT_DIR).
void picture(HWND dialog, const char* name) {
    if (const char* dir = std::getenv("ORVIAL_SCREENSHOT_DIR")) {
        EXPECT_TRUE(win::testing::saveScreenshot(dialog, std::string(dir) + "/" + name + ".png"));
    }
}

void choose(HWND dialog, int list, int entry) {
    win::testing::chooseItem(win::GetDlgItem(dialog, list), entry);
}

void press(HWND dialog, int button) {
    win::testing::click(win::GetDlgItem(dialog, button));
}

class SetupDialog : public SetupFixture {
  protected:
    void SetUp() override {
        SetupFixture::SetUp();
        midi.setup().inputs = {device("Keys"), device(card)};
        midi.setup().outputs = {device(card), device("Synth")};
        midi.setup().outputs[1].capsFail = true;
    }
};

TEST_F(SetupDialog, the_output_dialog_lists_none_the_devices_and_the_mapper_last) {
    dialogs.then([&](HWND dialog) {
        EXPECT_EQ(windowText(dialog), "Midi-Out");
        EXPECT_EQ(listing(dialog, 200), (Listing{{none, card, broken, mapper}, 0}));
        EXPECT_EQ(win::GetDlgItem(dialog, 201), 0);
        picture(dialog, "midi_setup_100");
        choose(dialog, 200, 2); // a device without readable caps can still be chosen
        press(dialog, win::IDOK);
    });
    EXPECT_EQ(run(MSF_DIALOG | MSF_OUTONLY), 1);
    EXPECT_EQ(setup.outDevice, 1);
    EXPECT_NE(out, 0);
    EXPECT_EQ(in, 0);
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"open out 1"}));
}

TEST_F(SetupDialog, the_input_dialog_lists_the_inputs_without_a_mapper) {
    midi.setup().inputs[0].capsFail = true;
    dialogs.then([&](HWND dialog) {
        EXPECT_EQ(windowText(dialog), "Midi-In");
        EXPECT_EQ(listing(dialog, 200), (Listing{{none, broken, card}, 0}));
        choose(dialog, 200, 2);
        press(dialog, win::IDOK);
    });
    EXPECT_EQ(run(MSF_DIALOG | MSF_INONLY), 1);
    EXPECT_EQ(setup.inDevice, 1);
    EXPECT_NE(in, 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"open in 1"}));
}

TEST_F(SetupDialog, the_two_list_dialog_closes_both_then_opens_output_before_input) {
    alreadyOpen(true, 0);
    alreadyOpen(false, 0);
    dialogs.then([&](HWND dialog) {
        EXPECT_EQ(windowText(dialog), "Midi Set-Up");
        EXPECT_EQ(listing(dialog, 200), (Listing{{none, "Keys", card}, 1}));
        EXPECT_EQ(listing(dialog, 201), (Listing{{none, card, broken, mapper}, 1}));
        picture(dialog, "midi_setup_101");
        choose(dialog, 200, 2);
        choose(dialog, 201, 3);
        press(dialog, win::IDOK);
    });
    EXPECT_EQ(run(MSF_DIALOG), 1);
    EXPECT_EQ(setup.inDevice, 1);
    EXPECT_EQ(setup.outDevice, win::MIDI_MAPPER);
    EXPECT_EQ(deviceCalls(),
              (std::vector<std::string>{"getid in 0", "getid out 0", "close in 0", "close out 0",
                                        "open out mapper", "open in 1"}));
    EXPECT_NE(in, 0);
    EXPECT_NE(out, 0);
    EXPECT_EQ(midi.openHandles(), 2);
}

// Which entry the output list preselects: the open device (asked for its id), else with
// MSF_USEID the recorded one, else "<< kein >>". Cancel then leaves everything as it was.
TEST_F(SetupDialog, preselects_the_callers_device_and_cancel_changes_nothing) {
    struct Case {
        const char* name;
        std::optional<win::UINT> open; // the device the caller has open
        win::UINT flags;
        win::UINT outDevice;
        int selected;
        win::MMRESULT getIdError = win::MMSYSERR_NOERROR;
    };
    const win::UINT dialog = MSF_DIALOG | MSF_OUTONLY;
    for (const Case& c : {
             Case{"nothing_open", std::nullopt, dialog, 1, 0},
             Case{"open_device", 1, dialog, 0, 2},
             Case{"open_mapper_counts_as_m", win::MIDI_MAPPER, dialog | MSF_USEID, 0, 3},
             Case{"open_device_beats_the_record", 0, dialog | MSF_USEID, 1, 1},
             Case{"useid", std::nullopt, dialog | MSF_USEID, 1, 2},
             Case{"useid_no_device", std::nullopt, dialog | MSF_USEID, MS_NODEVICE, 0},
             Case{"useid_mapper", std::nullopt, dialog | MSF_USEID, win::MIDI_MAPPER, 3},
             Case{"useid_one_past_the_last", std::nullopt, dialog | MSF_USEID, 2, 0},
             Case{"get_id_fails", 1, dialog, 0, 0, win::MMSYSERR_NODRIVER},
         }) {
        SCOPED_TRACE(c.name);
        midi.setup().getIdError = c.getIdError;
        if (c.open) alreadyOpen(false, *c.open);
        const win::HMIDIOUT before = out;
        setup.outDevice = c.outDevice;
        boxes.clear();
        if (c.getIdError) boxes.answer(win::IDOK);
        HWND shownIn = 0;
        dialogs.then([&](HWND dialog) {
            shownIn = dialog;
            EXPECT_EQ(listing(dialog, 200).selected, c.selected);
            press(dialog, win::IDCANCEL);
        });

        EXPECT_EQ(run(c.flags), 0);
        EXPECT_EQ(out, before);
        EXPECT_EQ(setup.outDevice, c.outDevice);
        const std::vector<Box> expected =
            c.getIdError ? std::vector<Box>{{errorText(c.getIdError), report}} : std::vector<Box>{};
        EXPECT_EQ(shown(shownIn), expected) << "a box of the dialog";
        if (out) win::midiOutClose(out);
        out = 0;
    }
}

TEST_F(SetupDialog, the_input_list_preselects_by_the_same_rules) {
    setup.inDevice = 1;
    setup.outDevice = MS_NODEVICE;
    dialogs.then([&](HWND dialog) {
        EXPECT_EQ(listing(dialog, 200).selected, 2);
        EXPECT_EQ(listing(dialog, 201).selected, 0);
        press(dialog, win::IDCANCEL);
    });
    EXPECT_EQ(run(MSF_DIALOG | MSF_USEID), 0);
    EXPECT_EQ(setup.inDevice, 1);
    EXPECT_EQ(setup.outDevice, MS_NODEVICE);
}

TEST_F(SetupDialog, choosing_none_closes_the_device_and_records_no_device) {
    alreadyOpen(false, 0);
    dialogs.then([&](HWND dialog) {
        choose(dialog, 200, 0);
        press(dialog, win::IDOK);
    });
    EXPECT_EQ(run(MSF_DIALOG | MSF_OUTONLY), 1);
    EXPECT_EQ(setup.outDevice, MS_NODEVICE);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(midi.openHandles(), 0);
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"getid out 0", "close out 0"}));

    // Opening the recorded choice later says that none was chosen and offers the choice.
    midi.clear();
    boxes.answer(win::IDNO);
    EXPECT_EQ(run(MSF_USEID | MSF_OUTONLY), 0);
    EXPECT_EQ(shown(), (std::vector<Box>{{"Es ist kein Midi-Ausgabegerät ausgewählt worden. Soll "
                                          "jetzt eines ausgewählt werden?",
                                          question}}));
    EXPECT_TRUE(deviceCalls().empty());
}

// The ports of a program that starts or ends come and go among the others, so a device id
// names another port afterwards: the chosen device is shown, kept and opened by its name.
TEST_F(SetupDialog, the_chosen_device_is_kept_by_name_when_ports_come_and_go) {
    const auto module = device("GS-Synthesizer");
    const auto started = device("orvklang:midi_in");
    struct Case {
        const char* name;
        std::vector<win::testing::FakeMidiDevice> after; // the table once ports came or went
        int shownEntry;                                  // what Midi Set-Up then preselects
        std::vector<std::string> opened;                 // what the next send opens
    };
    for (const Case& c : {
             Case{"a_port_comes_before_it", {started, device("Synth"), module}, 3, {"open out 2"}},
             Case{"a_port_before_it_goes", {module}, 1, {"open out 0"}},
             Case{"it_goes", {device("Synth"), started}, 0, {}},
         }) {
        SCOPED_TRACE(c.name);
        midi.setup().outputs = {device("Synth"), module};
        setup.outDevice = 0;
        dialogs.then([&](HWND dialog) {
            choose(dialog, 200, 2);
            press(dialog, win::IDOK);
        });
        ASSERT_EQ(run(MSF_DIALOG | MSF_USEID | MSF_OUTONLY | MSF_CHOOSEONLY), 1);
        ASSERT_EQ(setup.outDevice, 1);

        midi.setup().outputs = c.after;
        // Looked at and cancelled, then sent to: the device chosen before, if it is still there.
        dialogs.then([&](HWND dialog) {
            EXPECT_EQ(listing(dialog, 200).selected, c.shownEntry);
            press(dialog, win::IDCANCEL);
        });
        run(MSF_DIALOG | MSF_USEID | MSF_OUTONLY | MSF_CHOOSEONLY);
        midi.clear();
        boxes.clear();
        if (c.opened.empty()) boxes.answer(win::IDNO); // gone: choose another instead?
        run(MSF_USEID | MSF_OUTONLY);
        EXPECT_EQ(deviceCalls(), c.opened) << "not its neighbour in its place";
        if (c.opened.empty()) {
            EXPECT_EQ(shown(),
                      (std::vector<Box>{{"Das ausgewählte Midi-Ausgabegerät konnte nicht geöffnet "
                                         "werden. Soll stattdessen ein anderes ausgewählt werden?",
                                         warning}}));
        }
        if (out) win::midiOutClose(out);
        out = 0;

        // Accepted as shown, the choice stays on that device.
        dialogs.then([&](HWND dialog) {
            EXPECT_EQ(listing(dialog, 200).selected, c.shownEntry);
            press(dialog, win::IDOK);
        });
        run(MSF_DIALOG | MSF_USEID | MSF_OUTONLY | MSF_CHOOSEONLY);
        EXPECT_EQ(setup.outDevice,
                  c.shownEntry > 0 ? static_cast<win::UINT>(c.shownEntry - 1) : MS_NODEVICE);
        boxes.clear();
    }
}

// While the device is open (as under the keyboard), the dialog shows it by name as well, and
// accepting it reopens that one.
TEST_F(SetupDialog, an_open_device_is_shown_by_name_after_a_port_came_before_it) {
    midi.setup().outputs = {device("Synth"), device("GS-Synthesizer")};
    setup.outDevice = 1;
    ASSERT_EQ(run(MSF_USEID | MSF_OUTONLY), 2);
    midi.setup().outputs = {device("orvklang:midi_in"), device("Synth"), device("GS-Synthesizer")};
    midi.clear();
    dialogs.then([&](HWND dialog) {
        EXPECT_EQ(listing(dialog, 200).selected, 3);
        press(dialog, win::IDOK);
    });
    EXPECT_EQ(run(MSF_DIALOG | MSF_OUTONLY), 1);
    EXPECT_EQ(setup.outDevice, 2);
    EXPECT_EQ(deviceCalls(),
              (std::vector<std::string>{"getid out 1", "close out 1", "open out 2"}));
    if (out) win::midiOutClose(out);
    out = 0;
}

TEST_F(SetupDialog, chooseonly_records_the_choice_and_touches_no_device) {
    alreadyOpen(false, 0);
    const win::HMIDIOUT before = out;
    dialogs.then([&](HWND dialog) {
        choose(dialog, 200, 3);
        press(dialog, win::IDOK);
    });
    EXPECT_EQ(run(MSF_DIALOG | MSF_USEID | MSF_OUTONLY | MSF_CHOOSEONLY), 1);
    EXPECT_EQ(setup.outDevice, win::MIDI_MAPPER);
    EXPECT_EQ(out, before);
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"getid out 0"}));
}

TEST_F(SetupDialog, a_failed_open_keeps_the_dialog_open_with_the_id_recorded) {
    midi.setup().outputs = {device("A", win::MMSYSERR_ALLOCATED), device("B")};
    boxes.answer(win::IDOK);
    dialogs.then([&](HWND dialog) {
        choose(dialog, 200, 1);
        press(dialog, win::IDOK);
        EXPECT_EQ(setup.outDevice, 0);
        EXPECT_EQ(shown(dialog), (std::vector<Box>{{errorText(win::MMSYSERR_ALLOCATED), report}}));
        choose(dialog, 200, 2);
        press(dialog, win::IDOK);
    });
    EXPECT_EQ(run(MSF_DIALOG | MSF_OUTONLY), 1);
    EXPECT_EQ(setup.outDevice, 1);
    EXPECT_NE(out, 0);
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"open out 0 fails", "open out 1"}));
}

TEST_F(SetupDialog, an_open_failing_with_invalhandle_still_ends_the_dialog) {
    midi.setup().outputs = {device("A", win::MMSYSERR_INVALHANDLE)};
    boxes.answer(win::IDOK);
    HWND shownIn = 0;
    dialogs.then([&](HWND dialog) {
        shownIn = dialog;
        choose(dialog, 200, 1);
        press(dialog, win::IDOK);
    });
    EXPECT_EQ(run(MSF_DIALOG | MSF_OUTONLY), 1);
    EXPECT_EQ(setup.outDevice, 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(shown(shownIn), (std::vector<Box>{{errorText(win::MMSYSERR_INVALHANDLE), report}}));
}

TEST_F(SetupDialog, a_failed_close_keeps_the_dialog_open) {
    midi.setup().outputs[0].closeError = win::MIDIERR_NOTREADY;
    alreadyOpen(false, 0);
    const win::HMIDIOUT before = out;
    boxes.answer(win::IDOK);
    dialogs.then([&](HWND dialog) {
        choose(dialog, 200, 3);
        press(dialog, win::IDOK);
        EXPECT_EQ(shown(dialog), (std::vector<Box>{{errorText(win::MIDIERR_NOTREADY), report}}));
        press(dialog, win::IDCANCEL);
    });
    EXPECT_EQ(run(MSF_DIALOG | MSF_OUTONLY), 0);
    EXPECT_EQ(out, before);
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"getid out 0", "close out 0 fails"}));
    midi.setup().outputs[0].closeError = win::MMSYSERR_NOERROR;
}

TEST_F(SetupDialog, a_double_click_accepts_in_the_first_list_only) {
    dialogs.then([&](HWND dialog) {
        win::testing::doubleClickItem(win::GetDlgItem(dialog, 201), 1);
        EXPECT_EQ(out, 0);
        EXPECT_TRUE(deviceCalls().empty());
        win::testing::doubleClickItem(win::GetDlgItem(dialog, 200), 2);
    });
    EXPECT_EQ(run(MSF_DIALOG), 1);
    EXPECT_EQ(setup.inDevice, 1);
    EXPECT_EQ(setup.outDevice, 0); // the output list's selection after the double click there
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"open out 0", "open in 1"}));
}

// The automatic opening hands over to the dialog for the direction that asked, and marks that
// direction in the caller's flags; when both asked, both lists are offered.
TEST_F(SetupDialog, the_automatic_opening_asks_for_the_dialog_of_the_direction_that_failed) {
    midi.setup().inputs = {device(mpu)};
    boxes.answer(win::IDYES);
    dialogs.then([&](HWND dialog) {
        EXPECT_EQ(windowText(dialog), "Midi-In");
        EXPECT_EQ(listing(dialog, 200).entries, (std::vector<std::string>{none, mpu}));
        press(dialog, win::IDCANCEL);
    });
    EXPECT_EQ(run(MSF_CARDONLY), 0);
    EXPECT_EQ(setup.flags, MSF_CARDONLY | MSF_INONLY);
    EXPECT_EQ(setup.outDevice, 0) << "the output side opened the card";
    EXPECT_NE(out, 0);
    EXPECT_EQ(shown(), (std::vector<Box>{{"Die VAV-10 Soundkarte konnte nicht geöffnet werden.\n"
                                          "Soll stattdessen eine anderes Eingabegerät ausgewählt "
                                          "werden?.",
                                          question}}));
}

TEST_F(SetupDialog, both_directions_asking_lead_to_the_two_list_dialog) {
    midi.setup().inputs = {device(mpu)};
    midi.setup().outputs = {device("Synth")};
    boxes.answer(win::IDYES);
    boxes.answer(win::IDYES);
    dialogs.then([&](HWND dialog) {
        EXPECT_EQ(windowText(dialog), "Midi Set-Up");
        EXPECT_EQ(listing(dialog, 200).entries, (std::vector<std::string>{none, mpu}));
        EXPECT_EQ(listing(dialog, 201).entries, (std::vector<std::string>{none, "Synth", mapper}));
        choose(dialog, 200, 1);
        choose(dialog, 201, 1);
        press(dialog, win::IDOK);
    });
    EXPECT_EQ(run(MSF_CARDONLY), 1);
    EXPECT_EQ(setup.flags, MSF_CARDONLY);
    EXPECT_EQ(shown().size(), 2u);
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"open out 0", "open in 0"}));
}

TEST_F(SetupDialog, at_the_editors_start_a_missing_card_leads_to_a_choice_without_opening) {
    midi.setup().outputs = {device("Synth")};
    boxes.answer(win::IDYES);
    dialogs.then([&](HWND dialog) {
        EXPECT_EQ(windowText(dialog), "Midi-Out");
        choose(dialog, 200, 1);
        press(dialog, win::IDOK);
    });
    EXPECT_EQ(run(MSF_FINDONLY | MSF_CHOOSEONLY | MSF_OUTONLY), 1);
    EXPECT_EQ(setup.outDevice, 0);
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(deviceCalls().empty());
}

TEST_F(SetupDialog, without_a_record_the_dialog_ends_at_once_with_nothing_chosen) {
    const win::HINSTANCE library = win::moduleInstance("kxmidi");
    EXPECT_EQ(win::BWCCDialogBoxParam(library, win::MAKEINTRESOURCE(100), owner, SETPROC, 0), 0);
    EXPECT_TRUE(midi.calls().empty());
}

} // namespace
} // namespace setup_test
