// The module's audio outputs besides JACK: a PulseAudio server that takes the connection and then
// says nothing is given up on after the bound, by the module and by orvklang, and told by name.
#include <orvialsynth/live.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A socket where a frozen server would be: connections are queued and never answered.
class SilentServer {
  public:
    SilentServer() {
        std::string pattern = (fs::temp_directory_path() / "orvial-pulse-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        folder_ = pattern;
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder_ / "native").string();
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 16) != 0)
            return;
        server_ = "unix:" + path;
    }
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    const std::string& address() const { return server_; }
    const fs::path& folder() const { return folder_; }

  private:
    int fd_ = -1;
    fs::path folder_;
    std::string server_;
};

bool soundFontInstalled() {
    return fs::exists("/usr/share/sounds/sf2/FluidR3_GM.sf2");
}

TEST(LiveOutputs, a_pulseaudio_server_that_does_not_answer_is_given_up_on_after_the_bound) {
    if (!soundFontInstalled()) GTEST_SKIP() << "FluidR3_GM.sf2 fehlt (Paket fluid-soundfont-gm)";
    SilentServer server;
    ASSERT_FALSE(server.address().empty());
    ::setenv("PULSE_SERVER", server.address().c_str(), 1);
    orvsynth::LiveOptions options;
    options.audio = orvsynth::Audio::PulseAudio;
    options.synth.soundFonts = {"/usr/share/sounds/sf2/FluidR3_GS.sf2"};
    std::string error;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(orvsynth::Live::open(options, &error), nullptr);
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, 6s);
    EXPECT_NE(error.find("Die Audio-Ausgabe über PulseAudio antwortet nicht (3 s gewartet)"),
              std::string::npos)
        << error;
    // While that open is out, the next does not wait again.
    const auto again = std::chrono::steady_clock::now();
    EXPECT_EQ(orvsynth::Live::open(options, &error), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - again, 2s);
    ::unsetenv("PULSE_SERVER");
}

// Ctrl+C while orvklang waits for its audio output: it ends within the bound, saying why.
TEST(LiveOutputs, orvklang_ends_on_ctrl_c_while_pulseaudio_does_not_answer) {
    if (!soundFontInstalled()) GTEST_SKIP() << "FluidR3_GM.sf2 fehlt (Paket fluid-soundfont-gm)";
    SilentServer server;
    ASSERT_FALSE(server.address().empty());
    const fs::path err = server.folder() / "orvklang.err";
    const auto before = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("PULSE_SERVER", server.address().c_str(), 1);
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::execl(ORVKLANG_PATH, "orvklang", "--audio", "pulseaudio", "--soundfont",
                "/usr/share/sounds/sf2/FluidR3_GS.sf2", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(1s);
    ::kill(pid, SIGINT);
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() - before < 15s) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(20ms);
    }
    if (!ended) {
        ::kill(pid, SIGKILL); // no JACK client in it: PulseAudio only
        ::waitpid(pid, &status, 0);
    }
    std::ifstream in(err);
    std::stringstream told;
    told << in.rdbuf();
    ASSERT_TRUE(ended) << "orvklang did not end: " << told.str();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 6s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << told.str();
    EXPECT_NE(told.str().find("PulseAudio antwortet nicht"), std::string::npos) << told.str();
}

} // namespace
