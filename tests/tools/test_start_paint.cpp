// The editor started on a private X server: its start-up question box reaches the screen painted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

bool onPath(const char* tool) {
    const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// A shell command started in the background; the shell execs, so the id is the program's own.
pid_t spawn(const std::string& command) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void stop(pid_t pid, int signal) {
    if (pid <= 0) return;
    ::kill(pid, signal);
    int status = 0;
    for (int i = 0; i < 50 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(100ms);
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window of that title among the root's children, as xwininfo lists it: WxH+X+Y.
bool findWindow(const std::string& display, const std::string& title, Area* area) {
    std::istringstream lines(run("xwininfo -display " + display + " -root -children 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        if (line.find('"' + title + '"') == std::string::npos) continue;
        const auto close = line.find(')');
        if (close == std::string::npos) continue;
        Area a;
        if (std::sscanf(line.c_str() + close + 1, " %dx%d+%d+%d", &a.w, &a.h, &a.x, &a.y) == 4 &&
            a.w > 0 && a.h > 0) {
            *area = a;
            return true;
        }
    }
    return false;
}

std::uint32_t bigEndian(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) |
           (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// The share of the area's pixels that are the dialogs' light grey, read from the server's own
// frame buffer (what is on the screen, not what a screenshot tool puts together).
double greyShare(const std::string& frameBuffer, const Area& a) {
    if (frameBuffer.size() < 100) return -1;
    const std::uint32_t header = bigEndian(frameBuffer, 0), width = bigEndian(frameBuffer, 16),
                        height = bigEndian(frameBuffer, 20),
                        bitsPerPixel = bigEndian(frameBuffer, 44),
                        bytesPerLine = bigEndian(frameBuffer, 48),
                        colours = bigEndian(frameBuffer, 76);
    if (bitsPerPixel != 32) return -1;
    const std::size_t pixels = header + std::size_t(colours) * 12;
    long grey = 0, all = 0;
    for (int y = a.y; y < a.y + a.h && y < int(height); ++y)
        for (int x = a.x; x < a.x + a.w && x < int(width); ++x) {
            const std::size_t at = pixels + std::size_t(y) * bytesPerLine + std::size_t(x) * 4;
            if (at + 4 > frameBuffer.size()) return -1;
            ++all;
            const auto* p = reinterpret_cast<const unsigned char*>(frameBuffer.data() + at);
            // Grey has the same value in each colour, whatever order the server keeps them in.
            if (p[0] == 0xC0 && p[1] == 0xC0 && p[2] == 0xC0) ++grey;
        }
    return all ? double(grey) / double(all) : -1;
}

TEST(StartPaint, the_start_up_question_box_without_the_card_is_painted_on_an_x_server) {
    if (!onPath("Xvfb") || !onPath("xwininfo"))
        GTEST_SKIP() << "Xvfb and xwininfo are needed to start the editor on an X server";
    char dirTemplate[] = "/tmp/orvial_paintXXXXXX";
    const char* dir = ::mkdtemp(dirTemplate);
    ASSERT_NE(dir, nullptr);
    const std::string home = dir, displayFile = home + "/display";

    const pid_t server = spawn("Xvfb -displayfd 1 -nolisten tcp -screen 0 800x600x24 -fbdir '" +
                               home + "' >'" + displayFile + "' 2>/dev/null");
    std::string number;
    for (int i = 0; i < 100 && number.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        const std::string got = slurp(displayFile);
        if (got.find('\n') != std::string::npos) number = got.substr(0, got.find('\n'));
    }
    if (number.empty()) {
        stop(server, SIGTERM);
        GTEST_SKIP() << "Xvfb did not start";
    }
    const std::string display = ":" + number;

    const pid_t editor =
        spawn("env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=" + display +
              " XDG_CONFIG_HOME='" + home + "' '" ORVIALST_PATH "' >/dev/null 2>&1");
    Area box;
    bool found = false;
    double share = -1;
    const auto until = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(200ms);
        if (!found) found = findWindow(display, "Midi-Fehler", &box);
        if (!found) continue;
        share = greyShare(slurp(home + "/Xvfb_screen0"), box);
        if (share > 0.5) break;
    }
    stop(editor,
         SIGTERM); // it may be inside a JACK open: killed there, it can lock JACK's database
    stop(server, SIGTERM);
    std::system(("rm -rf '" + home + "'").c_str());

    ASSERT_TRUE(found) << "no \"Midi-Fehler\" box appeared";
    // Unpainted, the box is the black of a window nothing was drawn into.
    EXPECT_GT(share, 0.5) << "box at " << box.w << "x" << box.h << "+" << box.x << "+" << box.y;
}

} // namespace
