// exec as another program calls it: programs, documents and links started for real through the
// recording program, and every failure reported in its German box.
#include "exec_fixture.h"
#include "shell_link_bytes.h"

#include "kxdialog/launcher.h"
#include "win/bwcc.h"
#include "win/dirlist.h"
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace win;
using exec_testing::ExecFixture;
using exec_testing::Record;
namespace fs = std::filesystem;

namespace {

constexpr UINT exclamation = MB_OK | MB_ICONEXCLAMATION;
const std::string notExecutable = "Die Datei ist nicht ausführbar.\nSie ist weder eine "
                                  "Programmdatei noch mit einer Programmdatei verknüpft.";
const std::string linkError = "Zugriff auf den angegebenen Verweis nicht möglich.";

class LauncherTest : public ExecFixture {
  protected:
    void SetUp() override {
        ExecFixture::SetUp();
        putRecorderInPath();
        fs::current_path(root);
    }

    void expectOneBox(const win::testing::BoxScript& boxes, const std::string& text,
                      const std::string& caption, UINT style) {
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, text);
        EXPECT_EQ(boxes.shown()[0].caption, caption);
        EXPECT_EQ(boxes.shown()[0].style, style);
    }

    std::string recorderUpperCase() const {
        std::string name = dosName(RECORD_ARGS);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    }
};

TEST_F(LauncherTest, the_extension_decides_between_starting_and_opening) {
    writeIni("[extensions]\ntxt=editor ^.txt\nhtm=browser\n");
    struct Case {
        const char* command;
        const char* started; // null: refused as not executable
    } const cases[] = {
        {"notepad", "notepad"},
        {"prog.", "prog."},
        {"prog.exe /x", "prog.exe /x"},
        {"PROG.EXE", "PROG.EXE"},
        {"spiel.Com", "spiel.Com"},
        {"lauf.bat a.txt", "lauf.bat a.txt"},
        {"dos.pif", "dos.pif"},
        {"tool /f=a.b", "tool /f=a.b"},
        {"brief.txt", "editor brief.txt"},
        {"BRIEF.TXT", "editor BRIEF.TXT"},
        {"seite.html", "browser seite.html"},
        {"bild.png", nullptr},
        {"a.b c.txt", nullptr},
        // Only the last component of the name has the extension: a folder's "." does not count.
        {"c:\\alt.dir\\prog", "c:\\alt.dir\\prog"},
        {"c:\\home\\anna\\.local\\bin\\prog -v", "c:\\home\\anna\\.local\\bin\\prog -v"},
        {"/x/dot.dir/Brief.txt", "editor /x/dot.dir/Brief.txt"},
        {"d:prog.exe", "d:prog.exe"},
        {"c:\\v1.2\\bild.png", nullptr},
        {"c:\\v1.exe\\bild.png /x.exe", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        win::testing::BoxScript boxes;
        win::testing::ExecScript starts;
        EXPECT_EQ(exec(c.command, SW_SHOWNORMAL), c.started ? 1 : 0);
        if (c.started) {
            EXPECT_EQ(starts.commands(), std::vector<std::string>{c.started});
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            EXPECT_TRUE(starts.commands().empty());
            expectOneBox(boxes, notExecutable, "Programm ausführen", exclamation);
        }
    }
}

TEST_F(LauncherTest, a_failed_start_shows_the_code_and_its_text) {
    struct Case {
        UINT code;
        const char* message;
    } const cases[] = {
        {0, "Fehler 0: \nEs ist nicht genügend Speicherplatz vorhanden, um das Programm zu "
            "starten."},
        {1, "Fehler 1: \n"},
        {2, "Fehler 2: \nDatei nicht gefunden."},
        {3, "Fehler 3: \nVerzeichnis nicht gefunden."},
        {8, "Fehler 8: \nNicht genügend freier Speicher."},
        {11, "Fehler 11:\nKein Windows - Programm."},
        {12, "Fehler 12:\nOS/2 Anwendung."},
        {15, "Fehler 15:\nDies ist ein Programm einer früheren Windows - Version, das nicht im "
             "Protected - Modus läuft."},
        {18, "Fehler 18:\nDieses Programm kann nur im Protected - Mode gestartet werden.\n"
             "Windows befindet sich zur Zeit im Real - Modus."},
        {19, "Fehler 19:\n"},
        {32, "Fehler 32:\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        win::testing::BoxScript boxes;
        win::testing::ExecScript starts;
        starts.answer(c.code);
        EXPECT_EQ(exec("prog.exe", SW_SHOWNORMAL), 0);
        expectOneBox(boxes, c.message, "Fehler bei Programmaufruf", exclamation);
    }
    // Above 32 as an unsigned 16-bit value is a started program, the high handles included.
    for (UINT handle : {33, 0x7FFF, 0x8000, 0xFFFF}) {
        win::testing::BoxScript boxes;
        win::testing::ExecScript starts;
        starts.answer(handle);
        EXPECT_EQ(exec("prog.exe", SW_SHOWNORMAL), 1) << handle;
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST_F(LauncherTest, programs_and_documents_start_for_real_with_their_arguments) {
    writeIni("[extensions]\ntxt=record_args --open ^.txt\ndat=record_args -d\n");
    std::ofstream(root / "Brief.txt") << "Hallo";
    fs::create_directories(root / "werk.zeug");
    fs::create_symlink(RECORD_ARGS, root / "werk.zeug" / "record_args");
    struct Case {
        std::string command;
        std::vector<std::string> args;
    } const cases[] = {
        {"record_args eins zwei", {"eins", "zwei"}},
        {recorderUpperCase() + " /x", {"/x"}},
        {"brief.txt", {"--open", "brief.txt"}},
        {dosName(root / "brief.txt"), {"--open", (root / "Brief.txt").string()}},
        {"daten.dat", {"-d", "daten.dat"}},
        {dosName(root / "werk.zeug" / "record_args") + " a.txt", {"a.txt"}},
        {"record_args ; rm -rf $(pwd) * | x > y",
         {";", "rm", "-rf", "$(pwd)", "*", "|", "x", ">", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        win::testing::BoxScript boxes;
        ASSERT_EQ(exec(c.command.c_str(), SW_SHOWNORMAL), 1);
        Record r;
        ASSERT_TRUE(waitForRecord(r));
        EXPECT_EQ(given(r), c.args);
        EXPECT_TRUE(boxes.shown().empty());
    }
    EXPECT_TRUE(fs::exists(root / "Brief.txt"));
    EXPECT_FALSE(fs::exists(root / "y"));
}

TEST_F(LauncherTest, a_link_is_followed_to_its_program_or_document_once) {
    writeIni("[extensions]\ntxt=record_args --open ^\n");
    std::ofstream(root / "Brief.txt") << "Hallo";
    link_testing::writeFile(root / "prog.lnk", link_testing::shellLink(recorderUpperCase()));
    link_testing::writeFile(root / "brief.lnk",
                            link_testing::shellLink(dosName(root / "Brief.txt"), {64, "DATEN"}));
    link_testing::writeFile(root / "zwei.lnk", link_testing::shellLink(dosName(root / "prog.lnk")));

    struct Case {
        std::string command;
        std::string program; // as the started program names itself
        std::vector<std::string> args;
    } const cases[] = {
        {"prog.lnk", RECORD_ARGS, {}},
        {dosName(root / "PROG.LNK"), RECORD_ARGS, {}},
        {"brief.lnk", "record_args", {"--open", (root / "Brief.txt").string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        win::testing::BoxScript boxes;
        ASSERT_EQ(exec(c.command.c_str(), SW_SHOWNORMAL), 1);
        Record r;
        ASSERT_TRUE(waitForRecord(r));
        EXPECT_EQ(r.args.at(0), c.program);
        EXPECT_EQ(given(r), c.args);
        EXPECT_TRUE(boxes.shown().empty());
    }

    // A link to a link: the second one is a document of the extension "lnk".
    {
        win::testing::BoxScript boxes;
        EXPECT_EQ(exec("zwei.lnk", SW_SHOWNORMAL), 0);
        expectOneBox(boxes, notExecutable, "Programm ausführen", exclamation);
    }
    writeIni("[extensions]\nlnk=record_args ^\n");
    ASSERT_EQ(exec("zwei.lnk", SW_SHOWNORMAL), 1);
    Record r;
    ASSERT_TRUE(waitForRecord(r));
    EXPECT_EQ(given(r), std::vector<std::string>{(root / "prog.lnk").string()});
}

TEST_F(LauncherTest, a_link_that_cannot_be_read_is_reported_as_a_file_error) {
    link_testing::writeFile(root / "leer.lnk", {});
    link_testing::writeFile(root / "kurz.lnk", {'L', 0, 0, 0, 1, 0x14, 2});
    std::vector<unsigned char> hostile = link_testing::shellLink("c:\\x.exe");
    hostile[76] = 0xFF;
    hostile[77] = 0xFF;
    link_testing::writeFile(root / "boese.lnk", hostile);
    fs::create_directories(root / "ordner.lnk");
    // Cut to 143 characters, the target "...\prog_anderes" would name the program "...\prog".
    const std::string cutToAProgram =
        dosName(root / std::string(137 - dosName(root).size(), 'd')) + "\\prog";
    ASSERT_EQ(cutToAProgram.size(), 143u);
    link_testing::writeFile(root / "lang.lnk", link_testing::shellLink(cutToAProgram + "_anderes"));
    for (const char* name : {"fehlt.lnk", "leer.lnk", "kurz.lnk", "boese.lnk", "ordner.lnk",
                             "prog.lnk /x", "lang.lnk"}) {
        SCOPED_TRACE(name);
        win::testing::BoxScript boxes;
        win::testing::ExecScript starts;
        EXPECT_EQ(exec(name, SW_SHOWNORMAL), 0);
        expectOneBox(boxes, linkError, "Dateifehler", MB_OK);
        EXPECT_TRUE(starts.commands().empty());
    }
}

// A FIFO named like a link is refused at once. Should exec wait in it after all, a writer
// opens it after a while to let it go, so the test fails instead of hanging.
TEST_F(LauncherTest, a_link_that_is_a_fifo_is_refused_without_waiting) {
    const fs::path fifo = root / "rohr.lnk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> returned = false;
    std::atomic<bool> released = false;
    std::thread watchdog([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!returned && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        while (!returned) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                released = true;
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    win::testing::BoxScript boxes;
    win::testing::ExecScript starts;
    EXPECT_EQ(exec("rohr.lnk", SW_SHOWNORMAL), 0);
    returned = true;
    watchdog.join();
    EXPECT_FALSE(released) << "exec waited in the FIFO until a writer came";
    expectOneBox(boxes, linkError, "Dateifehler", MB_OK);
    EXPECT_TRUE(starts.commands().empty());
}

TEST_F(LauncherTest, a_start_the_host_refuses_is_reported_with_its_code) {
    std::ofstream(root / "notiz") << "kein Programm";
    struct Case {
        std::string command;
        const char* message;
    } const cases[] = {
        {"gibtsnicht", "Fehler 2: \nDatei nicht gefunden."},
        {dosName(root / "fehlt" / "prog") + " a", "Fehler 3: \nVerzeichnis nicht gefunden."},
        {dosName(root / "notiz"), "Fehler 11:\nKein Windows - Programm."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        win::testing::BoxScript boxes;
        EXPECT_EQ(exec(c.command.c_str(), SW_SHOWNORMAL), 0);
        expectOneBox(boxes, c.message, "Fehler bei Programmaufruf", exclamation);
    }
}

TEST_F(LauncherTest, every_box_belongs_to_the_window_with_the_focus) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "LauncherTestWindow";
    RegisterClass(&wc);
    const HWND window = CreateWindow("LauncherTestWindow", "Aufrufer", WS_OVERLAPPED, 0, 0, 200,
                                     100, 0, 0, 0, nullptr);
    const HWND edit =
        CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, window, 100, 0, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetFocus(edit);
    for (HWND focus : {edit, HWND(0)}) {
        if (focus == 0) DestroyWindow(window); // and with it the focus
        ASSERT_EQ(GetFocus(), focus);
        for (const char* command : {"bild.png", "fehlt.lnk", "gibtsnicht"}) {
            SCOPED_TRACE(command);
            win::testing::BoxScript boxes;
            EXPECT_EQ(exec(command, SW_SHOWNORMAL), 0);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].owner, focus);
        }
    }
}

TEST_F(LauncherTest, a_composed_command_longer_than_191_characters_is_refused_not_cut) {
    const std::string program = "editor -n "; // 10 characters before the document
    writeIni("[extensions]\ntxt=" + program + "^\nmid=" + std::string(130, 'p') + "^\n");
    const std::string fits = std::string(177, 'b') + ".txt";    // 10 + 181 = 191
    const std::string tooLong = std::string(178, 'b') + ".txt"; // 192
    {
        win::testing::BoxScript boxes;
        win::testing::ExecScript starts;
        EXPECT_EQ(exec(fits.c_str(), SW_SHOWNORMAL), 1);
        EXPECT_EQ(starts.commands(), std::vector<std::string>{program + fits});
    }
    {
        win::testing::BoxScript boxes;
        win::testing::ExecScript starts;
        EXPECT_EQ(exec(tooLong.c_str(), SW_SHOWNORMAL), 0);
        EXPECT_TRUE(starts.commands().empty());
        expectOneBox(boxes,
                     "Der Programmaufruf ist zu lang.\nProgramm und Dokument dürfen zusammen "
                     "höchstens 191 Zeichen haben.",
                     "Programm ausführen", exclamation);
    }
    {
        // An association is read up to 126 characters: its "^" beyond them is lost, and the
        // document follows a blank.
        win::testing::BoxScript boxes;
        win::testing::ExecScript starts;
        EXPECT_EQ(exec("lied.mid", SW_SHOWNORMAL), 1);
        EXPECT_EQ(starts.commands(), std::vector<std::string>{std::string(126, 'p') + " lied.mid"});
    }
}

TEST_F(LauncherTest, a_drive_whose_root_is_gone_gives_way_to_the_windows_directory_drive) {
    fs::create_directories(root / "stick");
    writeIni("[drives]\ne=" + (root / "stick").string() + "\n");
    ASSERT_TRUE(dosSetDisk(4));
    {
        win::testing::ExecScript starts;
        EXPECT_EQ(exec("prog", SW_SHOWNORMAL), 1);
        EXPECT_EQ(dosGetDisk(), 4); // reachable: left alone
    }
    fs::current_path(root);
    fs::remove_all(root / "stick");
    {
        win::testing::ExecScript starts;
        EXPECT_EQ(exec("prog", SW_SHOWNORMAL), 1);
        EXPECT_EQ(starts.commands(), std::vector<std::string>{"prog"});
        EXPECT_EQ(dosGetDisk(), 2); // the configuration folder lies on c:
    }
}

} // namespace
