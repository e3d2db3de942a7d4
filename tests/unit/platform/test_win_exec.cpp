// WinExec as a program start without a shell: what the started program receives, how it runs,
// and the error codes of starts that fail.
#include "core/exec_errors.h"
#include "exec_fixture.h"
#include "win/kernel.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace win;
using exec_testing::ExecFixture;
using exec_testing::Record;
namespace fs = std::filesystem;

namespace {

// Every process whose parent is this one.
std::vector<int> childrenOfThisProcess() {
    // Walks the numeric entries of /proc; names such as "self" turn into 0 and are skipped. A
    // child that has ended but was not yet waited for still has its entry, so a forgotten zombie
    // is counted too. If /proc cannot be opened the result is empty.
    std::vector<int> found;
    DIR* proc = ::opendir("/proc");
    while (dirent* e = proc ? ::readdir(proc) : nullptr) {
        const int pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string all;
        std::getline(stat, all);
        // The name in parentheses may itself hold blanks or a ')', so fields are read only after
        // the last one: "12 (a) b) S 7" gives state S and parent 7. A process that ended since
        // readdir leaves the line empty and is skipped here.
        const auto close = all.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(all.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == ::getpid()) found.push_back(pid);
    }
    if (proc) ::closedir(proc);
    return found;
}

using WinExecTest = ExecFixture;

TEST_F(WinExecTest, shell_characters_arrive_as_literal_arguments) {
    putRecorderInPath();
    // A shell would create "made" and "out" relative to the current directory, so it has to be
    // root for the two checks at the end to see them.
    fs::current_path(root);
    const UINT result =
        WinExec("record_args  a ; touch made | $(id) `id` * ~ \"q r\" > out &&", SW_SHOWNORMAL);
    ASSERT_GT(result, 32u);
    Record r;
    ASSERT_TRUE(waitForRecord(r));
    EXPECT_EQ(r.args.at(0), "record_args");
    // Only blanks separate arguments: the double blank after the program name adds no empty one,
    // and the quotes group nothing, so "q r" arrives as two pieces with their quote marks.
    const std::vector<std::string> expected{"a", ";", "touch", "made", "|", "$(id)", "`id`",
                                            "*", "~", "\"q",   "r\"",  ">", "out",   "&&"};
    EXPECT_EQ(given(r), expected);
    EXPECT_FALSE(fs::exists(root / "made"));
    EXPECT_FALSE(fs::exists(root / "out"));
}

TEST_F(WinExecTest, program_names_with_a_directory_and_drive_arguments_are_mapped) {
    const fs::path program = fs::path(RECORD_ARGS);
    fs::create_directories(root / "Daten");
    fs::copy_file(program, root / "Daten" / "Prog");
    writeIni("[drives]\nd=" + (root / "Daten").string() + "\n");
    // The name on disk is mixed case, so the upper-cased path can only be found by a lookup that
    // ignores case.
    std::string upper = dosName(root / "Daten" / "Prog");
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    // In the third case "d:\prog." is found as Prog without its trailing dot, d:\Brief.TXT is
    // mapped with its spelling kept although the test creates no such file, and tool/f=a.b passes
    // unchanged because it names no drive.
    struct Case {
        std::string command;
        std::string program; // what the program gets as its own name
        std::vector<std::string> args;
    } const cases[] = {
        {dosName(program), program.string(), {}},
        {upper + " /x", (root / "Daten" / "Prog").string(), {"/x"}},
        {"d:\\prog. d:\\Brief.TXT tool/f=a.b",
         (root / "Daten" / "Prog").string(),
         {(root / "Daten" / "Brief.TXT").string(), "tool/f=a.b"}},
        {"D:PROG c:\\", (root / "Daten" / "Prog").string(), {"/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_GT(WinExec(c.command.c_str(), SW_SHOWNORMAL), 32u);
        Record r;
        ASSERT_TRUE(waitForRecord(r));
        EXPECT_EQ(r.args.at(0), c.program);
        EXPECT_EQ(given(r), c.args);
    }
}

TEST_F(WinExecTest, the_program_runs_detached_and_leaves_no_process_behind) {
    putRecorderInPath();
    // A child of the caller's own, which the start must not reap or disturb.
    const pid_t own = ::fork();
    // The child only waits for the signal sent below. It leaves through _exit so that it could
    // never run on into the rest of the test program.
    if (own == 0) {
        ::pause();
        ::_exit(7);
    }
    // After a failed fork own would be -1, and the kill below would then signal every process this
    // user may reach.
    ASSERT_GT(own, 0);

    // A descriptor the caller left open across exec is not handed on either.
    const int leaky = ::open("/dev/null", O_RDONLY);
    // With a number below 3 the descriptor would be one of the standard ones, and the "0,1,2"
    // check could not tell whether it was passed on.
    ASSERT_GE(leaky, 3);

    ASSERT_GT(WinExec("record_args", SW_HIDE), 32u);
    ::close(leaky);
    // Checked as soon as WinExec returns, before waiting for the record: any helper process must
    // already be reaped and the program must already have another parent.
    EXPECT_EQ(childrenOfThisProcess(), std::vector<int>{own}); // no middle, no program
    Record r;
    ASSERT_TRUE(waitForRecord(r));
    EXPECT_EQ(r.facts["stdin"], "/dev/null");
    EXPECT_EQ(r.facts["fds"], "0,1,2");
    EXPECT_EQ(r.facts["sid"], r.facts["pid"]); // a session of its own
    EXPECT_NE(r.facts["sid"], std::to_string(::getsid(0)));

    ::kill(own, SIGTERM);
    int status = 0;
    // Getting the pid back shows that WinExec did not collect this child's status; the signal
    // status shows it was still paused until now.
    EXPECT_EQ(::waitpid(own, &status, 0), own);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(childrenOfThisProcess(), std::vector<int>{});
}

TEST_F(WinExecTest, a_start_that_cannot_happen_gives_the_original_error_code) {
    fs::create_directories(root / "ordner");
    std::ofstream(root / "text.txt") << "kein Programm\n";
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    std::ofstream(root / "kaputt") << "\x7f"
                                      "ELF not really";
    // The execute permission lets the start get as far as the file's contents, unlike text.txt,
    // which is refused for lacking it.
    fs::permissions(root / "kaputt", fs::perms::owner_all);
    ::setenv("PATH", root.c_str(), 1);
    // A missing last name gives 2, a missing directory before it 3. The host reports ENOENT for
    // both, so this difference cannot come from errno alone.
    struct Case {
        std::string command;
        UINT code;
    } const cases[] = {
        {"", 2},
        {"   ", 2},
        {"gibtsnicht", 2},
        {dosName(root / "gibtsnicht") + " a", 2},
        {dosName(root / "fehlt" / "prog"), 3},
        {"d:\\fehlt\\prog", 3}, // an unmapped drive
        {dosName(root / "text.txt"), 11},
        {"text.txt", 11}, // found in PATH, but not runnable
        {dosName(root / "ordner"), 11},
        {dosName(root / "kaputt"), 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(WinExec(c.command.c_str(), SW_SHOWNORMAL), c.code);
    }
    EXPECT_EQ(childrenOfThisProcess(), std::vector<int>{});
}

TEST(ExecErrorCodes, host_errors_become_the_codes_whose_texts_fit) {
    // Every code here is at most 32, so a caller that tests for a result above 32 sees each of
    // these errors as a failed start.
    struct Case {
        int error;
        UINT code;
    } const cases[] = {
        {ENOENT, 2}, {ENOTDIR, 3}, {ELOOP, 3},    {ETXTBSY, 5}, {ENOMEM, 8},
        {E2BIG, 8},  {EACCES, 11}, {ENOEXEC, 11}, {EISDIR, 11}, {EAGAIN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::execErrorCode(c.error), c.code) << "errno " << c.error;
}

} // namespace
