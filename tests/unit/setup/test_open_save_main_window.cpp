// The main window's open and save commands with the program's own dialogs, end to end: the save
// dialog writes the file the user chose in the format the radios say, and the open dialog reads
// the file picked in the list.
#include "main_window_fixture.h"
#include "open_save_fixture.h"

#include "entries.h"
#include "file_commands.h"
#include "ids.h"
#include "messages.h"

#include <fstream>
#include <iterator>

using namespace orvialst;

namespace orvialst::main_window_test {
namespace {

using namespace slot;
using open_save_test::dosOf;
using open_save_test::OpenSaveFixture;
using win::HWND;
namespace fs = std::filesystem;

std::string firstBytes(const std::filesystem::path& p, std::size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    return s.substr(0, static_cast<std::size_t>(in.gcount()));
}

// The tree of the dialog tests under the real main window.
class OpenSaveCommands : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        tree.SetUp();
        mainWindowServices() = programServices();
    }
    void TearDown() override {
        tree.TearDown();
        MainWindowFixture::TearDown();
    }
    std::vector<std::string> shownRows() const {
        std::vector<std::string> out;
        const int n = static_cast<int>(win::SendMessage(editor.listBox, win::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[256] = {};
            win::SendMessage(editor.listBox, win::LB_GETTEXT, static_cast<win::WPARAM>(i),
                             reinterpret_cast<win::LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    struct Tree : OpenSaveFixture {
        void SetUp() override { OpenSaveFixture::SetUp(); }
        void TearDown() override { OpenSaveFixture::TearDown(); }
        void TestBody() override {}
    } tree;
};

TEST_F(OpenSaveCommands, saving_as_settings_and_midi_then_opening_shows_the_rows_again) {
    list({entry(kindReverb, {{reverbType, 4}}), entry(kindDrum, {{note, 36}}),
          entry(kindChannel, {{channel, 10}, {cafTvfCutoff, 0x50}})});
    editor.listSaved = 0;
    const std::vector<std::string> before = shownRows();
    ASSERT_EQ(before.size(), 3u);

    {
        win::testing::DialogScript script;
        script.then([](HWND d) {
            OpenSaveFixture::type(d, "Lied");
            OpenSaveFixture::press(d, 1);
        });
        press(cmdSaveFile);
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(script.pending(), 0);
    }
    EXPECT_EQ(firstBytes(tree.folder / "Lied.orv", 2), "KX") << "named as typed";
    EXPECT_EQ(editor.listSaved, 1);

    {
        win::testing::DialogScript script;
        script.then([](HWND d) {
            OpenSaveFixture::press(d, 126); // "Midi"
            OpenSaveFixture::type(d, "LIED.MID");
            OpenSaveFixture::press(d, 1);
        });
        press(cmdSaveFile);
        EXPECT_EQ(script.pending(), 0);
    }
    EXPECT_EQ(firstBytes(tree.folder / "LIED.mid", 4), "MThd");
    EXPECT_TRUE(midiFileFormat());

    {
        win::testing::DialogScript script;
        script.then([&](HWND d) {
            // The dialog starts from the name accepted last, listing only that file.
            EXPECT_EQ(OpenSaveFixture::text(d, 120), "LIED.mid");
            EXPECT_EQ(OpenSaveFixture::text(d, 121), dosOf(tree.folder));
            EXPECT_EQ(OpenSaveFixture::rowOf(d, "lied.orv"), -1);
            OpenSaveFixture::type(d, "*.orv");
            OpenSaveFixture::press(d, 1);
            OpenSaveFixture::doubleClick(d, "lied.orv");
        });
        boxes.answer(win::IDNO); // replace the list rather than add to it
        press(cmdOpenFile);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(script.unexpected(), 0);
    }
    EXPECT_STREQ(editor.filePath, "lied.orv");
    EXPECT_EQ(shownRows(), before);
    EXPECT_EQ(editor.listSaved, 1);
}

// Lied.orv opened from the command line beside lied.orv: saving it again replaces Lied.orv, and
// a name that fits both only without case is refused rather than guessed.
TEST_F(OpenSaveCommands, saving_a_file_beside_one_that_differs_in_case_replaces_only_its_own) {
    const std::string other("KX\x01\x00", 4); // a count and no records: not what a save writes
    { std::ofstream(tree.folder / "lied.orv", std::ios::binary) << other; }
    {
        std::ofstream out(tree.folder / "Lied.orv", std::ios::binary);
        out.write("KX\x00\x00", 4);
    }
    readStartupFile("Lied.orv");
    list({entry(kindReverb, {{reverbType, 4}})});
    {
        win::testing::DialogScript script;
        script.then([](HWND d) {
            EXPECT_EQ(OpenSaveFixture::text(d, 120), "Lied.orv");
            OpenSaveFixture::press(d, 1);
        });
        boxes.answer(win::IDYES); // "Die Datei existiert !"
        press(cmdSaveFile);
        EXPECT_EQ(script.pending(), 0);
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, textFileExists);
    EXPECT_EQ(fs::file_size(tree.folder / "Lied.orv"), 4u + 34u);
    EXPECT_EQ(firstBytes(tree.folder / "lied.orv", 16), other);

    boxes.clear();
    {
        win::testing::DialogScript script;
        script.then([](HWND d) {
            OpenSaveFixture::type(d, "LIED.ORV");
            OpenSaveFixture::press(d, 1);
        });
        boxes.answer(win::IDOK);
        press(cmdSaveFile);
        EXPECT_EQ(script.pending(), 0);
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, textAmbiguousName);
    EXPECT_FALSE(fs::exists(tree.folder / "LIED.ORV"));
    EXPECT_EQ(firstBytes(tree.folder / "lied.orv", 16), other);

    boxes.clear();
    boxes.answer(win::IDOK);
    readStartupFile("LIED.ORV");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, std::string(textOpenFailed) + "\n\n" + textAmbiguousName);
}

TEST_F(OpenSaveCommands, a_cancelled_open_leaves_the_list) {
    list({entry(kindReverb, {{reverbType, 4}})});
    win::testing::DialogScript script;
    script.then([](HWND d) { OpenSaveFixture::press(d, 2); });
    boxes.answer(win::IDNO);
    press(cmdOpenFile);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(shownRows().size(), 1u);
}

} // namespace
} // namespace orvialst::main_window_test
