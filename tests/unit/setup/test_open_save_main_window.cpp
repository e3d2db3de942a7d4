// The main window's open and save commands with the program's own dialogs, end to end: the save
// dialog writes the file the user chose in the format the radios say, and the open dialog reads
// the file picked in the list.
#include "main_window_fixture.h"
#include "open_save_fixture.h"

#include "entries.h"
#include "file_commands.h"
#include "ids.h"
#include "messages.h"

#include <chrono>
#include <fstream>
#include <iterator>

using namespace orvgs;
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
            EXPECT_EQ(OpenSaveFixture::rowOf(d, "Lied.orv"), -1);
            OpenSaveFixture::type(d, "*.orv");
            OpenSaveFixture::press(d, 1);
            OpenSaveFixture::doubleClick(d, "Lied.orv"); // as the host spells it
        });
        boxes.answer(win::IDNO); // replace the list rather than add to it
        press(cmdOpenFile);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(script.unexpected(), 0);
    }
    EXPECT_EQ(editor.filePath, dosOf(tree.folder) + "\\Lied.orv");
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
    // The question names the file that is replaced, as the host spells it.
    EXPECT_EQ(boxes.shown()[0].text, "Die Datei existiert !\n\n" +
                                         (tree.folder / "Lied.orv").string() +
                                         "\n\nSoll sie überschrieben werden ?");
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

// A settings file with one reverb entry, and the row it shows.
const char* const reverbRow = "Hall\tHalle 2";
void writeReverbFile(const std::filesystem::path& p) {
    const char bytes[4] = {'K', 'X', 1, 0};
    std::ofstream out(p, std::ios::binary);
    out.write(bytes, 4);
    const std::int16_t record[17] = {kindReverb, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1,         -1, -1, -1, -1, -1, -1, 4};
    for (std::int16_t w : record) {
        const char le[2] = {static_cast<char>(w & 0xFF), static_cast<char>((w >> 8) & 0xFF)};
        out.write(le, 2);
    }
}

TEST_F(OpenSaveCommands, a_name_typed_with_its_folder_opens_the_file_in_that_folder) {
    std::filesystem::create_directories(tree.folder / "plain");
    std::filesystem::create_directories(tree.folder / "sub dir");
    writeReverbFile(tree.folder / "plain" / "y.orv");
    writeReverbFile(tree.folder / "sub dir" / "case.orv");
    writeReverbFile(tree.folder / "Lieder" / "nah.orv");
    const std::string top = dosOf(tree.folder);
    const std::string cases[] = {top + "\\plain\\y.orv", "sub dir\\case.orv", "lieder\\nah"};
    for (const std::string& typed : cases) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(open_save_test::enterDos(top));
        std::strcpy(editor.filePath, "*.orv"); // else the dialog starts where the last file was
        clearEntries();
        win::testing::DialogScript script;
        script.then([&](HWND d) {
            OpenSaveFixture::type(d, typed);
            OpenSaveFixture::press(d, 1);
        });
        press(cmdOpenFile); // an empty list: no question
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(shownRows(), std::vector<std::string>{reverbRow});
    }
}

// The next dialog starts in the folder of the file written or read last, and saves there.
TEST_F(OpenSaveCommands, the_next_save_goes_to_the_folder_of_the_file_written_or_read_last) {
    std::filesystem::create_directories(tree.folder / "sub" / "files");
    const std::string top = dosOf(tree.folder);
    const auto save = [&](const std::string& typed, const std::string& shownFolder,
                          const std::string& shownName) {
        win::testing::DialogScript script;
        script.then([&](HWND d) {
            EXPECT_EQ(OpenSaveFixture::text(d, 121), shownFolder);
            EXPECT_EQ(OpenSaveFixture::text(d, 120), shownName);
            if (!typed.empty()) OpenSaveFixture::type(d, typed);
            OpenSaveFixture::press(d, 1);
        });
        boxes.answer(win::IDYES); // "Die Datei existiert !" for the second save
        press(cmdSaveFile);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(script.unexpected(), 0);
    };
    list({entry(kindReverb, {{reverbType, 4}})});
    ASSERT_TRUE(open_save_test::enterDos(top + "\\sub"));
    save("files\\test1", top + "\\sub", "*.orv");
    EXPECT_TRUE(std::filesystem::exists(tree.folder / "sub" / "files" / "test1.orv"));
    // A dialog cancelled elsewhere does not move the file.
    {
        win::testing::DialogScript script;
        script.then([](HWND d) {
            OpenSaveFixture::type(d, "..\\..\\");
            OpenSaveFixture::press(d, 1);
            OpenSaveFixture::press(d, 2);
        });
        press(cmdSaveFile);
        EXPECT_EQ(script.pending(), 0);
    }
    save("", top + "\\sub\\files", "test1.orv");
    EXPECT_FALSE(std::filesystem::exists(tree.folder / "sub" / "test1.orv"));
    EXPECT_FALSE(std::filesystem::exists(tree.folder / "test1.orv"));
    boxes.clear();

    // Read from the parent folder, saved again into it.
    writeReverbFile(tree.folder / "sub" / "alt.orv");
    ASSERT_TRUE(open_save_test::enterDos(top + "\\sub\\files"));
    {
        win::testing::DialogScript script;
        script.then([](HWND d) {
            OpenSaveFixture::type(d, "..\\alt.orv");
            OpenSaveFixture::press(d, 1);
        });
        boxes.answer(win::IDYES); // add to the list
        boxes.answer(win::IDYES); // replace the equal entry
        press(cmdOpenFile);
        EXPECT_EQ(script.pending(), 0);
    }
    const auto before = std::filesystem::last_write_time(tree.folder / "sub" / "alt.orv");
    std::filesystem::last_write_time(tree.folder / "sub" / "alt.orv",
                                     before - std::chrono::hours(1));
    save("", top + "\\sub", "alt.orv");
    EXPECT_FALSE(std::filesystem::exists(tree.folder / "sub" / "files" / "alt.orv"));
    EXPECT_GT(std::filesystem::last_write_time(tree.folder / "sub" / "alt.orv"),
              before - std::chrono::hours(1))
        << "written again where it was read";
}

TEST_F(OpenSaveCommands, a_file_that_cannot_be_opened_is_told_in_the_dialog_which_stays) {
    list({entry(kindReverb, {{reverbType, 4}})});
    editor.listSaved = 0;
    win::HWND dialog = 0;
    win::testing::DialogScript script;
    script.then([&](HWND d) {
        dialog = d;
        OpenSaveFixture::type(d, "fehlt.orv");
        OpenSaveFixture::press(d, 1);
        EXPECT_EQ(OpenSaveFixture::text(d, 120), "fehlt.orv");
        OpenSaveFixture::press(d, 2);
    });
    boxes.answer(win::IDNO); // replace the list
    boxes.answer(win::IDOK);
    press(cmdOpenFile);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, "Die Datei existiert nicht!");
    EXPECT_EQ(boxes.shown()[1].caption, "Datei öffnen");
    EXPECT_EQ(boxes.shown()[1].owner, dialog);
    EXPECT_EQ(shownRows().size(), 1u);
    EXPECT_EQ(editor.listSaved, 0);
}

// Ende still warns after an open that could not take its file.
TEST_F(OpenSaveCommands, a_file_that_is_no_settings_file_keeps_the_list_unsaved) {
    list({entry(kindReverb, {{reverbType, 4}})});
    editor.listSaved = 0;
    std::ofstream(tree.folder / "fremd.orv") << "MThd";
    win::testing::DialogScript script;
    script.then([](HWND d) {
        OpenSaveFixture::type(d, "fremd.orv");
        OpenSaveFixture::press(d, 1);
    });
    boxes.answer(win::IDNO); // replace the list
    boxes.answer(win::IDOK); // "Dies ist keine Orvial Set-Up Datei!"
    press(cmdOpenFile);
    EXPECT_EQ(script.pending(), 0);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, "Dies ist keine Orvial Set-Up Datei!");
    EXPECT_EQ(shownRows().size(), 1u);

    boxes.answer(win::IDNO); // "Trotzdem beenden ?"
    press(cmdQuit);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[2].caption, "Beenden ?");
    EXPECT_TRUE(win::IsWindow(main));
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
