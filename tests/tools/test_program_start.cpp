// The programs with windows started where no display can be reached: they say so and end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

struct Started {
    int exitCode = -1;
    std::string err;
    std::chrono::milliseconds took{};
};

// Runs the program with the given environment changes; a program that does not end in time is
// killed, so a hang shows up as a failure rather than a stuck test.
Started start(const std::string& program, const std::string& env, int seconds = 10,
              const std::string& args = "") {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + env +
                            " timeout -s KILL " + std::to_string(seconds) + " '" + program + "' " +
                            args + " 2>&1 >/dev/null";
    const auto begin = std::chrono::steady_clock::now();
    FILE* pipe = ::popen(cmd.c_str(), "r");
    Started s;
    if (!pipe) return s;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        s.err.append(buffer, n);
    const int status = ::pclose(pipe);
    s.took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - begin);
    s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

const struct {
    const char* env;
    const char* why;
} noDisplayCases[] = {
    {"", "no display named at all"},
    {"DISPLAY=:79", "an X display that does not answer"},
    {"QT_QPA_PLATFORM=xcb", "the X platform chosen, no display named"},
};

TEST(ProgramStart, without_a_reachable_display_each_window_program_says_so_and_ends_with_1) {
    for (const char* program : {ORVORGEL_PATH, ORVIALST_PATH}) {
        for (const auto& c : noDisplayCases) {
            SCOPED_TRACE(std::string(program) + ": " + c.why);
            const Started s = start(program, c.env);
            EXPECT_EQ(s.exitCode, 1) << s.err;
            EXPECT_NE(s.err.find("Es ist keine grafische Anzeige erreichbar"), std::string::npos)
                << s.err;
            EXPECT_LT(s.took, std::chrono::seconds(5));
        }
    }
}

TEST(ProgramStart, the_command_line_tool_needs_no_display) {
    for (const auto& c : noDisplayCases) {
        if (std::string(c.env).starts_with("QT_QPA_PLATFORM")) continue; // a choice it must obey
        SCOPED_TRACE(c.why);
        const Started s = start(ORVTOOL_PATH, c.env, 10, "--help");
        EXPECT_EQ(s.exitCode, 0) << s.err;
        EXPECT_EQ(s.err, "");
    }
}

TEST(ProgramStart, an_explicit_offscreen_platform_still_runs_the_window) {
    // The organ keeps running on its window until it is killed after a second.
    const Started s = start(ORVORGEL_PATH, "QT_QPA_PLATFORM=offscreen", 1);
    EXPECT_EQ(s.err.find("Anzeige"), std::string::npos) << s.err;
    EXPECT_EQ(s.exitCode, 137) << s.err;
}

} // namespace
