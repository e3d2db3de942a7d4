// The platform's win.ini: only a regular file of sane size is read, and the System Exclusive
// pause is kept within its range.
#include "core/config.h"
#include "midi/sysex_pause.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using win::detail::configString;
using win::detail::reloadConfig;
using win::detail::midi::sysexPauseOf;

namespace {

// Gives the largest resident size the process has reached so far, which Linux counts in kilobytes.
// The figure never falls, so the difference of two calls shows how far the peak rose between them.
long peakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class Config : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "orvial");
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        // Comes after the variable is set, so that settings are looked up in this test's folder.
        reloadConfig();
    }
    void TearDown() override {
        fs::remove_all(dir_);
        reloadConfig();
    }
    fs::path ini() const { return dir_ / "orvial" / "win.ini"; }

    // Runs check in a child process with limits on time and memory, so a read that blocks or
    // never ends fails the test instead of stalling it or the machine; true when the child ended
    // with 0.
    static bool inChild(const std::function<bool()>& check) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Set in the child alone, so the test process keeps its own limits; 512u << 20 bytes
            // are 512 MiB of address space.
            const rlimit memory{512u << 20, 512u << 20};
            ::setrlimit(RLIMIT_AS, &memory);
            ::alarm(5);
            ::_exit(check() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by a signal, as by the alarm after 5 seconds, did not exit by itself:
        // WIFEXITED is false and the check fails.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

  private:
    const fs::path dir_ = fs::temp_directory_path() / ("orvconfig-" + std::to_string(::getpid()));
};

TEST_F(Config, a_regular_file_is_read) {
    // Written after SetUp's reloadConfig, so the values below show that the file is read later
    // than that call. Case and the blanks round key and value do not count.
    std::ofstream(ini()) << "[MIDI]\n  SysExPause = 12 \n[drives]\nd=/media/daten\n";
    EXPECT_EQ(configString("midi", "sysexpause", ""), "12");
    EXPECT_EQ(configString("Drives", "D", ""), "/media/daten");
}

TEST_F(Config, what_is_no_regular_file_of_sane_size_is_not_read_and_the_defaults_apply) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a FIFO nobody writes into", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"a file above the size limit",
         [](const fs::path& p) {
             std::ofstream out(p);
             out << "[midi]\nsysexpause=12\n";
             // The file opens with a valid setting, so getting "none" proves that it was refused
             // whole; with those 21 bytes it is 21 above the limit.
             out << std::string(win::detail::kMaxConfigBytes, ';');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ini());
        c.make(ini());
        EXPECT_TRUE(inChild([] {
            reloadConfig();
            // Catches a read that takes in much and then gives up: the answer would be right, but
            // the peak would grow by 32 MiB or more.
            const long before = peakKilobytes();
            const bool defaults = configString("midi", "sysexpause", "none") == "none";
            return defaults && peakKilobytes() - before < 32 * 1024;
        }));
    }
}

TEST(SysexPause, values_are_kept_within_0_to_1000_ms) {
    // An empty text means the default of 40 and is usable. Numbers out of range go to the nearer
    // end, even with 20 digits, and other text gives 40; both are marked unusable.
    const struct {
        const char* text;
        int ms;
        bool usable;
    } cases[] = {
        {"", 40, true},
        {"0", 0, true},
        {"40", 40, true},
        {"1000", 1000, true},
        {"1001", 1000, false},
        {"99999999", 1000, false},
        {"99999999999999999999", 1000, false},
        {"-1", 0, false},
        {"-99999999999999999999", 0, false},
        {"viel", 40, false},
        {"40ms", 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const win::detail::midi::SysexPause p = sysexPauseOf(c.text);
        EXPECT_EQ(p.ms, c.ms);
        EXPECT_EQ(p.usable, c.usable);
    }
}

} // namespace
