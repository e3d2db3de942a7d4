// "Vom Gerät holen" from the menu, against a fake card that keeps what it is sent and answers data
// requests from that memory: the list it fills, and what it leaves alone.
#include "main_window_fixture.h"

#include "entries.h"
#include "fetch_command.h"
#include "ids.h"

#include <cstdlib>
#include <map>
#include <utility>

using namespace orvgs;
using namespace orvialst;
using namespace orvialst::main_window_test;
using namespace slot;

namespace {

using Bytes = std::vector<win::BYTE>;

// How the card answers a data request.
enum class Answering { whole, never, voiceReserveHalf, effectsBadChecksum };

win::BYTE checksumOf(const Bytes& m, std::size_t from, std::size_t to) {
    unsigned sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += m[i];
    return static_cast<win::BYTE>((128 - sum % 128) % 128);
}

long linear(const win::BYTE* b) {
    return static_cast<long>(b[0]) << 14 | static_cast<long>(b[1]) << 7 | b[2];
}

// The card: every data set sent to it is kept, byte by byte; a request is answered from there
// (an address never written holds 0).
struct FakeCard {
    std::map<std::pair<int, long>, win::BYTE> memory;
    Answering how = Answering::whole;
    int requests = 0;
    std::function<void(int request)> onRequest; // runs while the request waits for its answer

    std::vector<Bytes> receive(const Bytes& sent) {
        if (sent.size() < 11 || sent[0] != 0xF0 || sent[1] != 0x41) return {};
        const int model = sent[3];
        const long address = linear(&sent[5]);
        if (sent[4] == 0x12) {
            for (std::size_t i = 8; i + 2 < sent.size(); ++i)
                memory[{model, address + static_cast<long>(i - 8)}] = sent[i];
            return {};
        }
        if (sent[4] != 0x11 || sent.size() != 13) return {};
        ++requests;
        if (onRequest) onRequest(requests);
        if (how == Answering::never) return {};
        long size = linear(&sent[8]);
        if (how == Answering::voiceReserveHalf && model == 0x42 && address == linear(tuneAt))
            size /= 2;
        Bytes m{0xF0, 0x41, 0x10, static_cast<win::BYTE>(model), 0x12, sent[5], sent[6], sent[7]};
        for (long i = 0; i < size; ++i)
            m.push_back(memory[{model, address + i}]);
        m.push_back(checksumOf(m, 5, m.size()));
        m.push_back(0xF7);
        if (how == Answering::effectsBadChecksum && model == 0x56 && address == 0)
            m[m.size() - 2] ^= 0x01;
        return {m};
    }
    static constexpr win::BYTE tuneAt[3] = {0x40, 0x01, 0x10}; // the voice reserve
};

// Every value of every kind that travels in a data set, so that a card sent all of it holds
// nothing it was not sent.
std::vector<SettingEntry> everyDataSetValue() {
    std::vector<SettingEntry> list;
    for (int ch = 1; ch <= 16; ++ch)
        list.push_back(entry(kindChannel, {{channel, ch},
                                           {cafTvfCutoff, 60 + ch},
                                           {modLfoRate, 70},
                                           {cafLfoRate, 71},
                                           {cafAmplitude, 72},
                                           {modLfoPitch, ch},
                                           {cafLfoPitch, 6}}));
    SettingEntry assign = entry(kindAssign);
    for (int part = 0; part < 16; ++part)
        assign.values[part] = static_cast<std::int16_t>((16 - part) << 8 | 1);
    list.push_back(assign);
    list.push_back(entry(kindTuning, {{keyShift, 66}, {masterTune, 1100}}));
    list.push_back(entry(kindReverb, {{reverbType, 3},
                                      {reverbLevel, 40},
                                      {reverbTime, 41},
                                      {reverbDelayTime, 42},
                                      {reverbFeedback, 43}}));
    list.push_back(entry(kindChorus, {{chorusLevel, 1},
                                      {chorusFeedback, 2},
                                      {chorusDelay, 3},
                                      {chorusRate, 4},
                                      {chorusDepth, 5}}));
    return list;
}

constexpr int requestsForEveryKind = 36; // per part two, the effects, the tunings, the reserve

class FetchCommand : public MainWindowFixture {
  protected:
    win::testing::FakeMidiSetup devices() override {
        win::testing::FakeMidiSetup s = withCard();
        s.inputs.push_back({"Soft Synth In"});
        s.inputs.push_back({cardName});
        s.replies = [this](const Bytes& sent) { return card.receive(sent); };
        return s;
    }
    void SetUp() override {
        fetchTimeoutMs() = 100;
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        fetchTimeoutMs() = 2000;
    }

    // The card is sent the list, then the list is emptied.
    void cardHolds(const std::vector<SettingEntry>& entries) {
        for (const SettingEntry& e : entries)
            insertEntry(new SettingEntry(e));
        command(cmdSendAll);
        clearEntries();
        editor.listSaved = 1;
        midi.clear();
        card.requests = 0;
    }
    void fetch() {
        win::testing::MenuScript menus;
        menus.choose(cmdFetchFromDevice);
        press(cmdToggleLayout); // the menu button shows in the small layout
        press(cmdMenu);
        press(cmdToggleLayout);
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        const auto n = win::SendMessage(editor.listBox, win::LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char row[256] = {};
            win::SendMessage(editor.listBox, win::LB_GETTEXT, static_cast<win::WPARAM>(i),
                             reinterpret_cast<win::LPARAM>(row));
            out.push_back(row);
        }
        return out;
    }
    bool hasRow(const std::string& start) const {
        for (const std::string& r : rows())
            if (r.rfind(start, 0) == 0) return true;
        return false;
    }
    int opened(bool input) const {
        int n = 0;
        for (const auto& c : midi.calls())
            if (c.call == "open" && c.input == input && c.result == win::MMSYSERR_NOERROR) ++n;
        return n;
    }

    FakeCard card;
};

win::HWND progressWindow() {
    return win::FindWindow(nullptr, "Vom Gerät holen");
}

std::string progressText() {
    char text[128] = {};
    win::GetDlgItemText(progressWindow(), 110, text, sizeof text);
    return text;
}

TEST_F(FetchCommand, what_the_card_answers_fills_the_list_with_the_rows_that_were_sent) {
    const std::vector<SettingEntry> sent = everyDataSetValue();
    for (const SettingEntry& e : sent)
        insertEntry(new SettingEntry(e));
    const std::vector<std::string> sentRows = rows();
    clearEntries();
    cardHolds(sent);

    std::vector<std::string> shown;
    bool mainTookInput = true;
    card.onRequest = [&](int request) {
        shown.push_back(progressText());
        if (request == 1) mainTookInput = win::IsWindowEnabled(main) != 0;
        if (const char* dir = std::getenv("ORVIAL_SCREENSHOT_DIR"); dir && request == 5) {
            EXPECT_TRUE(win::testing::saveScreenshot(progressWindow(),
                                                     std::string(dir) + "/vom_geraet_holen.png"));
        }
    };
    fetch();

    EXPECT_EQ(rows(), sentRows);
    EXPECT_EQ(editor.listSaved, 0);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(requestsForEveryKind));
    EXPECT_EQ(shown.front(), "Frage das Gerät ... (1 von 36)");
    EXPECT_EQ(shown.back(), "Frage das Gerät ... (36 von 36)");
    EXPECT_FALSE(mainTookInput) << "the main window takes no input while the card is asked";
    EXPECT_TRUE(win::IsWindowEnabled(main));
    EXPECT_EQ(progressWindow(), 0);
    // The card's output and input were opened for the asking and are closed again.
    EXPECT_EQ(opened(false), 1);
    EXPECT_EQ(opened(true), 1);
    EXPECT_EQ(midi.openHandles(), 0);
    EXPECT_EQ(editor.midiOut, 0);
}

TEST_F(FetchCommand, a_device_that_never_answers_leaves_the_list_and_says_so_once) {
    card.how = Answering::never;
    list({entry(kindReverb, {{reverbType, 4}})});
    const std::vector<std::string> before = rows();
    boxes.answer(win::IDOK);
    fetch();

    EXPECT_EQ(rows(), before);
    EXPECT_EQ(editor.listSaved, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Vom Gerät holen");
    EXPECT_EQ(boxes.shown()[0].style, tellStyle);
    EXPECT_EQ(boxes.shown()[0].text.rfind("Das Gerät hat auf keine Anfrage geantwortet.", 0), 0u)
        << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find("nicht geantwortet"), std::string::npos);
    // One unanswered request of each map is enough to know it is not there.
    EXPECT_EQ(card.requests, 2);
    EXPECT_EQ(midi.openHandles(), 0);
}

TEST_F(FetchCommand, answers_cut_short_or_wrong_are_told_and_the_rest_is_taken) {
    struct Case {
        Answering how;
        const char* problem;
        bool effects; // whether the reverb and chorus rows came
    } const cases[] = {
        {Answering::voiceReserveHalf, "nur 8 von 16 Bytes", true},
        {Answering::effectsBadChecksum, "Prüfsumme", false},
    };
    cardHolds(everyDataSetValue());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        clearEntries();
        boxes.clear();
        card.how = c.how;
        boxes.answer(win::IDOK);
        fetch();
        ASSERT_EQ(boxes.shown().size(), 1u);
        const std::string& text = boxes.shown()[0].text;
        EXPECT_EQ(text.rfind("Das Gerät hat 35 von 36 Anfragen beantwortet.", 0), 0u) << text;
        EXPECT_NE(text.find(c.problem), std::string::npos) << text;
        EXPECT_TRUE(hasRow("Kanal"));
        EXPECT_TRUE(hasRow("Stimmen"));
        EXPECT_EQ(hasRow("Hall"), c.effects);
        EXPECT_EQ(hasRow("Chorus"), c.effects);
    }
}

TEST_F(FetchCommand, entries_already_listed_are_asked_about_once_and_kept_or_replaced) {
    cardHolds(everyDataSetValue());
    for (int answer : {win::IDNO, win::IDYES}) {
        SCOPED_TRACE(answer);
        clearEntries();
        boxes.clear();
        list({entry(kindChannel, {{channel, 1}, {cafTvfCutoff, 9}}),
              entry(kindReverb, {{reverbType, 7}})});
        boxes.answer(answer);
        fetch();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, "Doppelter Eintrag");
        EXPECT_EQ(boxes.shown()[0].text, "Entsprechende Midi-Daten sind bereits vorhanden. Sollen "
                                         "die vorhandenen Daten ersetzt werden ?");
        EXPECT_EQ(listCount(), 20);
        int cutoffOfChannel1 = -1, reverbType = -1;
        for (const SettingEntry* e = editor.entryList; e; e = e->next) {
            if (e->kind == kindChannel && e->values[channel] == 1)
                cutoffOfChannel1 = e->values[cafTvfCutoff];
            if (e->kind == kindReverb) reverbType = e->values[slot::reverbType];
        }
        EXPECT_EQ(cutoffOfChannel1, answer == win::IDYES ? 61 : 9);
        EXPECT_EQ(reverbType, answer == win::IDYES ? 3 : 7);
        EXPECT_EQ(editor.listSaved, 0);
    }
}

TEST_F(FetchCommand, abbrechen_while_the_card_is_asked_stops_and_leaves_the_list) {
    cardHolds(everyDataSetValue());
    list({entry(kindReverb, {{reverbType, 4}})});
    const std::vector<std::string> before = rows();
    // The button clicked while a request waits, or the click waiting in the queue till then.
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted" : "clicked");
        card.requests = 0;
        bool clicked = false;
        card.onRequest = [&](int request) {
            if (request != 3) return;
            const win::HWND button = win::GetDlgItem(progressWindow(), win::IDCANCEL);
            ASSERT_NE(button, 0);
            ASSERT_TRUE(win::IsWindowEnabled(button));
            clicked = true;
            if (posted)
                win::PostMessage(progressWindow(), win::WM_COMMAND, win::IDCANCEL,
                                 win::MAKELONG(button, win::BN_CLICKED));
            else
                win::testing::click(button);
        };
        fetch();

        EXPECT_TRUE(clicked);
        EXPECT_EQ(card.requests, 3);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(editor.listSaved, 1);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(progressWindow(), 0);
        EXPECT_TRUE(win::IsWindowEnabled(main));
        EXPECT_EQ(midi.openHandles(), 0);
    }
}

TEST_F(FetchCommand, with_the_keyboard_open_its_output_is_asked_on_and_stays_open) {
    cardHolds(everyDataSetValue());
    press(cmdKeyboard);
    const win::HWND keyboard = keyboardWindow();
    ASSERT_NE(keyboard, 0);
    const win::HMIDIOUT shared = editor.midiOut;
    midi.clear();
    bool keyboardTookInput = true;
    card.onRequest = [&](int) { keyboardTookInput = win::IsWindowEnabled(keyboard) != 0; };
    command(cmdFetchFromDevice); // the menu's command; the small layout would close the keyboard

    EXPECT_EQ(listCount(), 20);
    EXPECT_EQ(editor.midiOut, shared);
    EXPECT_EQ(opened(false), 0);
    EXPECT_EQ(opened(true), 1);
    EXPECT_EQ(midi.openHandles(), 1) << "the keyboard's output, the input closed";
    EXPECT_FALSE(keyboardTookInput);
    EXPECT_TRUE(win::IsWindowEnabled(keyboard));
    press(cmdKeyboard);
}

class FetchWithoutInput : public FetchCommand {
  protected:
    win::testing::FakeMidiSetup devices() override {
        win::testing::FakeMidiSetup s = FetchCommand::devices();
        s.inputs.clear();
        return s;
    }
};

TEST_F(FetchWithoutInput, no_input_for_the_answers_is_told_and_asks_nothing) {
    list({entry(kindReverb, {{reverbType, 4}})});
    boxes.answer(win::IDOK);
    fetch();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Es konnte kein Midi-Eingabegerät geöffnet werden.");
    EXPECT_EQ(card.requests, 0);
    EXPECT_EQ(listCount(), 1);
    EXPECT_EQ(midi.openHandles(), 0);
}

} // namespace
