#include "setup_fixture.h"

namespace setup_test {
namespace {

using win::testing::FakeMidiDevice;

const std::string noOutputOpened = "Es konnte kein Midi-Ausgabegerät geöffnet werden.";
const std::string noInputOpened = "Es konnte kein Midi-Eingabegerät geöffnet werden.";
const std::string outputChosenFailed = "Das ausgewählte Midi-Ausgabegerät konnte nicht geöffnet "
                                       "werden. Soll stattdessen ein anderes ausgewählt werden?";
const std::string outputNoneChosen =
    "Es ist kein Midi-Ausgabegerät ausgewählt worden. Soll jetzt eines ausgewählt werden?";
const std::string inputChosenFailed = "Das ausgewählte Midi-Eingabegerät konnte nicht geöffnet "
                                      "werden. Soll stattdessen ein anderes ausgewählt werden?";
const std::string outputCardMissing = "Die VAV-10 Soundkarte konnte nicht geöffnet werden.\nSoll "
                                      "stattdessen eine anderes Ausgabegerät ausgewählt werden?.";
const std::string inputCardMissing = "Die VAV-10 Soundkarte konnte nicht geöffnet werden.\nSoll "
                                     "stattdessen eine anderes Eingabegerät ausgewählt werden?.";
const std::string outputAlreadyOpen =
    "Es ist bereits ein Midi-Ausgabegerät geöffnet. Dieses muß vor dem Öffnen eines anderen "
    "Midi-Geräts geschlossen werden. Jetzt Schließen?";
const std::string inputAlreadyOpen =
    "Es ist bereits ein Midi-Eingabegerät geöffnet. Dieses muß vor dem Öffnen eines anderen "
    "Midi-Geräts geschlossen werden. Jetzt Schließen?";

constexpr win::UINT busy = win::MMSYSERR_ALLOCATED;
constexpr win::UINT untouched = 4711; // a device id the call must leave alone

// One automatic opening of one direction: the device table, the flags and answers, and what
// the caller then sees.
struct AutoCase {
    const char* name;
    bool input;
    std::vector<FakeMidiDevice> devices;
    win::UINT flags;
    win::UINT deviceBefore = untouched;
    std::vector<int> answers = {};
    int result = 0;
    win::UINT deviceAfter = untouched;
    bool opened = false;
    std::vector<std::string> calls = {};
    std::vector<Box> boxes = {};
    bool mapper = true;
};

void PrintTo(const AutoCase& c, std::ostream* out) {
    *out << c.name;
}

class AutomaticOpening : public SetupFixture, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutomaticOpening, opens_the_preferred_device_and_reports_what_it_found) {
    const AutoCase& c = GetParam();
    (c.input ? midi.setup().inputs : midi.setup().outputs) = c.devices;
    midi.setup().mapperAvailable = c.mapper;
    win::UINT& device = c.input ? setup.inDevice : setup.outDevice;
    device = c.deviceBefore;
    for (int answer : c.answers)
        boxes.answer(answer);

    EXPECT_EQ(run(c.flags), c.result);
    EXPECT_EQ(device, c.deviceAfter);
    EXPECT_EQ(c.input ? in != 0 : out != 0, c.opened);
    EXPECT_EQ(c.input ? out : in, 0) << "the other direction was touched";
    EXPECT_EQ(midi.openHandles(), c.opened ? 1 : 0);
    EXPECT_EQ(deviceCalls(), c.calls);
    EXPECT_EQ(shown(), c.boxes);
    EXPECT_EQ(setup.flags, c.flags) << "the caller's flags changed";
}

const win::UINT outOnly = MSF_OUTONLY;
const win::UINT inOnly = MSF_INONLY;

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticOpening,
    ::testing::Values(
        AutoCase{.name = "card_first",
                 .input = false,
                 .devices = {device("Synth"), device(mpu), device(card)},
                 .flags = outOnly,
                 .result = 2,
                 .deviceAfter = 2,
                 .opened = true,
                 .calls = {"open out 2"}},
        AutoCase{.name = "two_cards_the_higher_id",
                 .input = false,
                 .devices = {device(card), device("Synth"), device(card)},
                 .flags = outOnly,
                 .result = 2,
                 .deviceAfter = 2,
                 .opened = true,
                 .calls = {"open out 2"}},
        AutoCase{.name = "two_cards_findonly_the_lower_id_and_nothing_opened",
                 .input = false,
                 .devices = {device("Synth"), device(card), device(card)},
                 .flags = MSF_FINDONLY | MSF_CHOOSEONLY | MSF_OUTONLY,
                 .result = 2,
                 .deviceAfter = 1},
        AutoCase{.name = "busy_card_falls_back_to_the_mpu_with_result_0",
                 .input = false,
                 .devices = {device(card, busy), device("Synth"), device(mpu)},
                 .flags = outOnly,
                 .deviceAfter = 2,
                 .opened = true,
                 .calls = {"open out 0 fails", "open out 2"}},
        AutoCase{.name = "mpu_without_card_returns_0",
                 .input = false,
                 .devices = {device("Synth"), device(mpu)},
                 .flags = outOnly,
                 .deviceAfter = 1,
                 .opened = true,
                 .calls = {"open out 1"}},
        AutoCase{.name = "other_devices_in_order_without_card_and_mpu_again",
                 .input = false,
                 .devices = {device("A", busy), device(card, busy), device("B", busy),
                             device(mpu, busy), device("C")},
                 .flags = outOnly,
                 .deviceAfter = 4,
                 .opened = true,
                 .calls = {"open out 1 fails", "open out 3 fails", "open out 0 fails",
                           "open out 2 fails", "open out 4"}},
        AutoCase{.name = "names_match_exactly",
                 .input = false,
                 .devices = {device("roland audio producer vav-10"), device(card + " ")},
                 .flags = MSF_CARDONLY | MSF_OUTONLY,
                 .answers = {win::IDNO},
                 .boxes = {{outputCardMissing, question}}},
        AutoCase{.name = "mapper_last",
                 .input = false,
                 .devices = {device("A", busy)},
                 .flags = outOnly,
                 .deviceAfter = win::MIDI_MAPPER,
                 .opened = true,
                 .calls = {"open out 0 fails", "open out mapper"}},
        AutoCase{.name = "the_sound_module_before_a_through_port",
                 .input = false,
                 .devices = {device("Midi Through Port-0"), device("Orvial GS-Synthesizer")},
                 .flags = outOnly,
                 .deviceAfter = 1,
                 .opened = true,
                 .calls = {"open out 1"}},
        AutoCase{.name = "a_through_port_still_when_nothing_else_opens",
                 .input = false,
                 .devices = {device("Midi Through Port-0"), device("A", busy),
                             device("Orvial GS-Synthesizer", busy)},
                 .flags = outOnly,
                 .deviceAfter = 0,
                 .opened = true,
                 .calls = {"open out 1 fails", "open out 2 fails", "open out 0"}},
        AutoCase{.name = "other_devices_keep_their_order_before_the_module",
                 .input = false,
                 .devices = {device("midi through port-1"), device("USB Keyboard"),
                             device("Orvial GS-Synthesizer")},
                 .flags = outOnly,
                 .deviceAfter = 1,
                 .opened = true,
                 .calls = {"open out 1"}},
        AutoCase{.name = "the_mpu_still_before_the_module_and_a_through_port",
                 .input = false,
                 .devices = {device("Midi Through Port-0"), device("Orvial GS-Synthesizer"),
                             device(mpu)},
                 .flags = outOnly,
                 .deviceAfter = 2,
                 .opened = true,
                 .calls = {"open out 2"}},
        AutoCase{.name = "input_keeps_a_through_port_in_its_place",
                 .input = true,
                 .devices = {device("Midi Through Port-0"), device("USB Keyboard")},
                 .flags = inOnly,
                 .deviceAfter = 0,
                 .opened = true,
                 .calls = {"open in 0"}},
        AutoCase{.name = "nothing_at_all",
                 .input = false,
                 .devices = {},
                 .flags = outOnly,
                 .answers = {win::IDOK},
                 .calls = {"open out mapper fails"},
                 .boxes = {{noOutputOpened, report}},
                 .mapper = false},
        AutoCase{
            .name = "a_module_that_cannot_play_says_why_when_nothing_opens",
            .input = false,
            .devices = {device("Orvial GS-Synthesizer", win::MIDIERR_NOAUDIO)},
            .flags = outOnly,
            .answers = {win::IDOK},
            .calls = {"open out 0 fails", "open out mapper fails"},
            .boxes = {{noOutputOpened + "\n\nDer Klangerzeuger kann keinen Ton ausgeben.", report}},
            .mapper = false},
        AutoCase{.name = "useid_opens_the_recorded_device",
                 .input = false,
                 .devices = {device(card), device("Synth")},
                 .flags = MSF_USEID | MSF_OUTONLY,
                 .deviceBefore = 1,
                 .result = 2,
                 .deviceAfter = 1,
                 .opened = true,
                 .calls = {"open out 1"}},
        AutoCase{.name = "useid_opens_the_mapper",
                 .input = false,
                 .devices = {},
                 .flags = MSF_USEID | MSF_OUTONLY,
                 .deviceBefore = win::MIDI_MAPPER,
                 .result = 2,
                 .deviceAfter = win::MIDI_MAPPER,
                 .opened = true,
                 .calls = {"open out mapper"}},
        // No device chosen is said as such; nothing is tried.
        AutoCase{.name = "useid_after_no_device_asks_and_no_gives_0",
                 .input = false,
                 .devices = {device(card)},
                 .flags = MSF_USEID | MSF_OUTONLY,
                 .deviceBefore = MS_NODEVICE,
                 .answers = {win::IDNO},
                 .deviceAfter = MS_NODEVICE,
                 .boxes = {{outputNoneChosen, question}}},
        AutoCase{.name = "cardonly_without_card_asks_instead_of_falling_back",
                 .input = false,
                 .devices = {device(mpu), device("Synth")},
                 .flags = MSF_CARDONLY | MSF_OUTONLY,
                 .answers = {win::IDNO},
                 .boxes = {{outputCardMissing, question}}},
        AutoCase{.name = "cardonly_with_a_busy_card_asks",
                 .input = false,
                 .devices = {device(card, busy), device(mpu)},
                 .flags = MSF_CARDONLY | MSF_OUTONLY,
                 .answers = {win::IDNO},
                 .calls = {"open out 0 fails"},
                 .boxes = {{outputCardMissing, question}}},
        // The card not found is no device chosen: not the first device in the table.
        AutoCase{.name = "findonly_without_card_asks_and_opens_nothing",
                 .input = false,
                 .devices = {device(mpu)},
                 .flags = MSF_FINDONLY | MSF_CHOOSEONLY | MSF_OUTONLY,
                 .answers = {win::IDNO},
                 .deviceAfter = MS_NODEVICE,
                 .boxes = {{outputCardMissing, question}}},
        AutoCase{.name = "close_with_nothing_open_says_nothing",
                 .input = false,
                 .devices = {device(card)},
                 .flags = MSF_CLOSE | MSF_OUTONLY},
        AutoCase{.name = "input_card_first",
                 .input = true,
                 .devices = {device(mpu), device(card)},
                 .flags = inOnly,
                 .result = 1,
                 .deviceAfter = 1,
                 .opened = true,
                 .calls = {"open in 1"}},
        AutoCase{.name = "input_two_cards_findonly_the_lower_id",
                 .input = true,
                 .devices = {device(card), device(card)},
                 .flags = MSF_FINDONLY | MSF_INONLY,
                 .result = 1,
                 .deviceAfter = 0},
        AutoCase{.name = "input_mpu_returns_0",
                 .input = true,
                 .devices = {device(card, busy), device(mpu)},
                 .flags = inOnly,
                 .deviceAfter = 1,
                 .opened = true,
                 .calls = {"open in 0 fails", "open in 1"}},
        AutoCase{.name = "input_has_no_mapper",
                 .input = true,
                 .devices = {device("A", busy)},
                 .flags = inOnly,
                 .answers = {win::IDOK},
                 .calls = {"open in 0 fails"},
                 .boxes = {{noInputOpened, report}}},
        AutoCase{.name = "input_useid_failure_asks",
                 .input = true,
                 .devices = {device("A", busy)},
                 .flags = MSF_USEID | MSF_INONLY,
                 .deviceBefore = 0,
                 .answers = {win::IDNO},
                 .deviceAfter = 0,
                 .calls = {"open in 0 fails"},
                 .boxes = {{inputChosenFailed, warning}}},
        AutoCase{.name = "input_cardonly_asks",
                 .input = true,
                 .devices = {device(mpu)},
                 .flags = MSF_CARDONLY | MSF_INONLY,
                 .answers = {win::IDNO},
                 .boxes = {{inputCardMissing, question}}}),
    [](const ::testing::TestParamInfo<AutoCase>& info) { return std::string(info.param.name); });

using MidiSetup = SetupFixture;

TEST_F(MidiSetup, without_only_flags_both_directions_are_opened_input_first) {
    midi.setup().inputs = {device("Keys"), device(card)};
    midi.setup().outputs = {device(card), device("Synth")};
    EXPECT_EQ(run(0), 3);
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"open in 1", "open out 0"}));
    EXPECT_EQ(setup.inDevice, 1);
    EXPECT_EQ(setup.outDevice, 0);
    EXPECT_NE(in, 0);
    EXPECT_NE(out, 0);

    // A fallback on one side only clears that side's bit.
    win::midiInClose(in);
    win::midiOutClose(out);
    in = out = 0;
    midi.setup().outputs = {device("Synth")};
    EXPECT_EQ(run(0), 1);
    EXPECT_EQ(setup.outDevice, 0);
    EXPECT_NE(out, 0);
}

TEST_F(MidiSetup, close_closes_the_open_device_without_asking) {
    midi.setup().outputs = {device(card), device("Synth")};
    alreadyOpen(false, 1);
    setup.outDevice = 1;
    EXPECT_EQ(run(MSF_CLOSE | MSF_OUTONLY), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(midi.openHandles(), 0);
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"close out 1"}));
    EXPECT_EQ(setup.outDevice, 1);
    EXPECT_TRUE(shown().empty());
}

TEST_F(MidiSetup, an_open_device_is_closed_only_when_the_user_agrees) {
    midi.setup().outputs = {device(card), device("Synth")};
    alreadyOpen(false, 1);
    const win::HMIDIOUT before = out;

    boxes.answer(win::IDNO);
    EXPECT_EQ(run(MSF_OUTONLY), 0);
    EXPECT_EQ(out, before);
    EXPECT_TRUE(deviceCalls().empty());
    EXPECT_EQ(shown(), (std::vector<Box>{{outputAlreadyOpen, question}}));

    boxes.clear();
    boxes.answer(win::IDYES);
    EXPECT_EQ(run(MSF_OUTONLY), 2);
    EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"close out 1", "open out 0"}));
    EXPECT_NE(out, 0);
    EXPECT_EQ(setup.outDevice, 0);
    EXPECT_EQ(midi.openHandles(), 1);
    EXPECT_EQ(shown(), (std::vector<Box>{{outputAlreadyOpen, question}}));
}

TEST_F(MidiSetup, an_open_input_is_asked_about_with_the_input_text) {
    midi.setup().inputs = {device(card)};
    alreadyOpen(true, 0);
    boxes.answer(win::IDNO);
    EXPECT_EQ(run(MSF_INONLY), 0);
    EXPECT_NE(in, 0);
    EXPECT_EQ(shown(), (std::vector<Box>{{inputAlreadyOpen, question}}));
}

TEST_F(MidiSetup, findonly_leaves_an_open_device_alone) {
    midi.setup().outputs = {device("Synth"), device(card)};
    alreadyOpen(false, 0);
    const win::HMIDIOUT before = out;
    EXPECT_EQ(run(MSF_FINDONLY | MSF_CHOOSEONLY | MSF_OUTONLY), 2);
    EXPECT_EQ(setup.outDevice, 1);
    EXPECT_EQ(out, before);
    EXPECT_EQ(midi.openHandles(), 1);
    EXPECT_TRUE(deviceCalls().empty());
    EXPECT_TRUE(shown().empty());
}

// A failed close is reported and ends the call; only a handle the device no longer knows is
// cleared from the caller's variable.
TEST_F(MidiSetup, a_failed_close_is_reported_and_clears_only_a_stale_handle) {
    struct Case {
        win::UINT flags;
        std::vector<int> answers;
        win::MMRESULT error;
        bool cleared;
    };
    for (const Case& c :
         {Case{MSF_CLOSE | MSF_OUTONLY, {win::IDOK}, win::MMSYSERR_INVALHANDLE, true},
          Case{MSF_CLOSE | MSF_OUTONLY, {win::IDOK}, win::MMSYSERR_ERROR, false},
          Case{MSF_OUTONLY, {win::IDYES, win::IDOK}, win::MMSYSERR_INVALHANDLE, true},
          Case{MSF_OUTONLY, {win::IDYES, win::IDOK}, win::MIDIERR_NOTREADY, false}}) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " error " << c.error);
        midi.setup().outputs = {device(card), device("Synth")};
        midi.setup().outputs[1].closeError = c.error;
        alreadyOpen(false, 1);
        const win::HMIDIOUT before = out;
        boxes.clear();
        for (int a : c.answers)
            boxes.answer(a);

        EXPECT_EQ(run(c.flags), 0);
        EXPECT_EQ(out, c.cleared ? 0 : before);
        EXPECT_EQ(deviceCalls(), (std::vector<std::string>{"close out 1 fails"}));
        std::vector<Box> expected;
        if (c.answers.size() == 2) expected.push_back({outputAlreadyOpen, question});
        expected.push_back({errorText(c.error), report});
        EXPECT_EQ(shown(), expected);

        // The fake keeps a device whose close failed; let it go for the next case.
        midi.setup().outputs[1].closeError = win::MMSYSERR_NOERROR;
        win::midiOutClose(before);
        out = 0;
    }
}

TEST_F(MidiSetup, without_a_record_it_does_nothing) {
    midi.setup().outputs = {device(card)};
    EXPECT_EQ(midiSetup(owner, nullptr), 0);
    EXPECT_TRUE(midi.calls().empty());
}

} // namespace
} // namespace setup_test
