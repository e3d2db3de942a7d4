// The keyboard window and the organ program over a real transport: a private JACK server with
// the capture client as the only MIDI device, so the automatic opening takes it as "any other
// device" and asks nothing.
#include "jack_capture.h"

#include <kxmidi/keyboard.h>

#include <win/mmsystem.h>
#include <win/testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

std::function<void()> pendingStep;

win::LRESULT stepProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_TIMER) {
        win::KillTimer(hwnd, 1);
        if (pendingStep) std::exchange(pendingStep, nullptr)();
        return 0;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls until pred holds or the time is up.
template <typename Pred> bool waitUntil(Pred pred, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!pred()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class LiveKeyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("JACK_DEFAULT_SERVER"), nullptr) << "run through with_jackd.sh";
        ASSERT_TRUE(capture.running()) << "no JACK server";
    }

    orvtest::JackCapture capture;
};

TEST_F(LiveKeyboard, a_key_of_the_stand_alone_keyboard_reaches_the_capture_port) {
    win::testing::BoxScript boxes; // any box would be a question nobody should have asked
    win::WNDCLASS wc;
    wc.lpfnWndProc = stepProc;
    wc.lpszClassName = "LiveKeyboardStepper";
    win::RegisterClass(&wc);
    const win::HWND stepper =
        win::CreateWindow("LiveKeyboardStepper", "", win::WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);

    win::HMIDIOUT out = 0;
    bool arrived = false;
    std::vector<std::string> connected;
    pendingStep = [&] {
        const win::HWND keyboard = win::FindWindow("KXKeyboard", "Orvial Orgel");
        ASSERT_NE(keyboard, 0);
        connected = capture.connections(capture.portName());
        win::testing::keyDown(keyboard, 'Y'); // offset 2 at octave 3: note 38, velocity 4 * 25
        win::testing::keyUp(keyboard, 'Y');
        arrived = capture.waitForBytes(6, 10s);
        win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
    };
    win::SetTimer(stepper, 1, 10, nullptr);
    const win::UINT result = keyMain(0, win::RECT{}, 0, &out, 0);
    win::DestroyWindow(stepper);

    EXPECT_EQ(result, 0u);
    EXPECT_EQ(connected.size(), 1u) << "the keyboard's output is connected to the capture";
    EXPECT_TRUE(arrived) << capture.bytes().size() << " bytes";
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(capture.events(), (std::vector<Bytes>{{0x90, 0x26, 0x64}, {0x80, 0x26, 0x00}}));
    EXPECT_EQ(out, 0) << "closed with the window";
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    EXPECT_TRUE(waitUntil([&] { return capture.connections(capture.portName()).empty(); }, 2s));
}

// The organ program as its own process. It is told to end the way the task list's "End Task"
// does: SIGTERM, which the platform turns into WM_CLOSE for its window.
TEST_F(LiveKeyboard, orvorgel_opens_the_port_and_ends_with_0_when_its_window_is_closed) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvorgel-live-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string outPath = (dir / "stdout").string();
    const std::string errPath = (dir / "stderr").string();

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::string program = ORVORGEL_PATH;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &files, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&files);

    // It has opened the port once a client of its own is connected to it.
    std::vector<std::string> connected;
    const bool opened = waitUntil(
        [&] {
            connected = capture.connections(capture.portName());
            return !connected.empty();
        },
        15s);
    int status = 0;
    bool ended = false;
    if (opened) {
        ASSERT_EQ(::kill(pid, SIGTERM), 0);
        ended = waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 10s);
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }

    ASSERT_TRUE(opened) << "orvorgel never connected to " << capture.portName()
                        << "; its stderr: " << readFile(errPath);
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].rfind("orvorgel", 0), 0u) << connected[0];
    ASSERT_TRUE(ended) << "still running after its window was asked to close";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(outPath), "") << "it writes nothing to its console";
    EXPECT_TRUE(waitUntil([&] { return capture.connections(capture.portName()).empty(); }, 2s));
    std::filesystem::remove_all(dir);
}

} // namespace
