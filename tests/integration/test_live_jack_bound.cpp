// The bounded JACK open while another server on the machine stops, and without any server.
#include "bounded_open.h"
#include "server_socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

std::string self; // this program, started again as one opener

// JACK's shared metadata database, which a stopping server deletes and the next clients make anew.
std::string metadataFolder() {
    return "/dev/shm/jack_db-" + std::to_string(::getuid());
}

// One opener: waits for the go on standard input, opens a client, says how it went.
int openOnce() {
    char go = 0;
    if (::read(0, &go, 1) != 1) return 2;
    const auto start = std::chrono::steady_clock::now();
    jack_client_t* client = nullptr;
    const win::jack::JackOpen result = win::jack::openClient("orvbound", &client);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("%d %lld\n", static_cast<int>(result), static_cast<long long>(took.count()));
    std::fflush(stdout);
    if (client) jack_client_close(client);
    // An open left behind must come back before the process ends (see jack-notes).
    win::jack::waitForOpens(20s);
    return 0;
}

struct Opener {
    pid_t pid = -1;
    int go = -1;     // write end of its standard input
    int answer = -1; // read end of its standard output
};

Opener startOpener() {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
        ::execl(self.c_str(), self.c_str(), "--open-once", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    return {pid, in[1], out[0]};
}

struct Result {
    int open = -1;
    long long ms = -1;
};

// Its answer, or none after 45 s (longer than any bounded wait of the opener's); an opener still
// inside libjack then is left to end by itself, never killed.
Result finish(Opener& o) {
    std::string text;
    char buffer[64];
    const auto until = std::chrono::steady_clock::now() + 45s;
    pollfd answer{o.answer, POLLIN, 0};
    while (std::chrono::steady_clock::now() < until && ::poll(&answer, 1, 100) >= 0) {
        if (!(answer.revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = ::read(o.answer, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(o.answer);
    ::close(o.go);
    int status = 0;
    if (::waitpid(o.pid, &status, WNOHANG) == 0) std::this_thread::sleep_for(100ms);
    ::waitpid(o.pid, &status, WNOHANG);
    Result r;
    std::sscanf(text.c_str(), "%d %lld", &r.open, &r.ms);
    return r;
}

// A second server beside the run's own, stopped the way a test or a user stops theirs.
class OtherServer {
  public:
    explicit OtherServer(std::string name) : name_(std::move(name)) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1), ::dup2(null, 2);
            ::execlp("jackd", "jackd", "--no-realtime", "-n", name_.c_str(), "-d", "dummy",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~OtherServer() { stop(); }
    bool waitUntilUp() const {
        for (int i = 0; i < 100; ++i) {
            if (win::jack::serverSocketExists(name_)) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    void askToStop() {
        if (pid_ > 0) ::kill(pid_, SIGINT);
    }
    // jackd 1.9.21 can hang on its way down while it still removes a client that went away, as
    // the openers here do by the dozen: asked again after 5 s, and killed after 10 s (it is a
    // server, not a client inside jack_client_open).
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGINT);
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
            if (i == 50) ::kill(pid_, SIGTERM);
            std::this_thread::sleep_for(100ms);
        }
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

  private:
    std::string name_;
    pid_t pid_ = -1;
};

TEST(JackBound, opens_caught_in_the_rebuild_of_the_shared_database_still_reach_their_server) {
    ASSERT_NE(std::getenv("ORVTEST_JACKD_PID"), nullptr) << "run through with_jackd.sh";
    constexpr int rounds = 3, openers = 12;
    std::vector<Result> results;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        OtherServer other("orvbound-" + std::to_string(::getpid()));
        ASSERT_TRUE(other.waitUntilUp());
        std::vector<Opener> started;
        for (int i = 0; i < openers; ++i)
            started.push_back(startOpener());
        std::this_thread::sleep_for(300ms); // all of them loaded and waiting
        // The moment the stopping server deletes the database, all open at once.
        other.askToStop();
        const auto asked = std::chrono::steady_clock::now();
        while (std::filesystem::exists(metadataFolder()) &&
               std::chrono::steady_clock::now() - asked < 5s)
            std::this_thread::sleep_for(200us);
        for (Opener& o : started)
            ASSERT_EQ(::write(o.go, "g", 1), 1);
        for (Opener& o : started)
            results.push_back(finish(o));
        other.stop();
    }
    long long slowest = 0;
    for (const Result& r : results) {
        EXPECT_EQ(r.open, static_cast<int>(win::jack::JackOpen::Opened)) << r.ms << " ms";
        slowest = std::max(slowest, r.ms);
    }
    std::printf("slowest of %zu opens: %lld ms\n", results.size(), slowest);
}

// What libjack says when asked to open: with no server, at least that it cannot connect.
int libjackSaid = 0;
void countLibjackLine(const char*) {
    ++libjackSaid;
}

TEST(JackBound, without_the_servers_socket_nothing_is_opened_and_the_answer_is_at_once) {
    jack_set_error_function(&countLibjackLine);
    jack_set_info_function(&countLibjackLine);
    jack_client_t* client = nullptr;
    const std::string before = std::getenv("JACK_DEFAULT_SERVER");
    ::setenv("JACK_DEFAULT_SERVER", ("orvnone-" + std::to_string(::getpid())).c_str(), 1);
    // Right after another server stopped and took JACK's shared database with it, when an open
    // that went into libjack would have to make it anew (and might sleep 3 s for it).
    OtherServer other("orvbound-none-" + std::to_string(::getpid()));
    ASSERT_TRUE(other.waitUntilUp());
    other.stop();
    const auto start = std::chrono::steady_clock::now();
    const win::jack::JackOpen result = win::jack::openClient("orvbound", &client);
    const auto took = std::chrono::steady_clock::now() - start;
    ::setenv("JACK_DEFAULT_SERVER", before.c_str(), 1);
    EXPECT_EQ(result, win::jack::JackOpen::NoServer);
    EXPECT_EQ(client, nullptr);
    EXPECT_LT(took, 100ms);
    EXPECT_EQ(libjackSaid, 0) << "libjack was asked to open";
}

} // namespace

int main(int argc, char** argv) {
    self = std::filesystem::canonical("/proc/self/exe");
    if (argc == 2 && std::strcmp(argv[1], "--open-once") == 0) return openOnce();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
