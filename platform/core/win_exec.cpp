// WinExec without a shell: the command text split at blanks, the program started detached.
#include "core/exec_errors.h"
#include "core/test_seam.h"
#include "win/files.h"
#include "win/kernel.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace win {
namespace detail {

UINT execErrorCode(int error) {
    switch (error) {
    case ENOENT:
    case ENAMETOOLONG:
        return 2;
    case ENOTDIR:
    case ELOOP:
        return 3;
    case ETXTBSY:
        return 5;
    case ENOMEM:
    case E2BIG:
        return 8;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOEXEC:
        return 11;
    case EINVAL:
    case ELIBBAD:
        return 14;
    default:
        return 0;
    }
}

} // namespace detail

namespace {

constexpr UINT fileNotFound = 2;
constexpr UINT directoryNotFound = 3;

std::vector<std::string> splitAtBlanks(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text;; ++c) {
        if (*c == '\0' || *c == ' ' || *c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*c == '\0') break;
        } else {
            word += *c;
        }
    }
    return words;
}

bool startsWithDrive(const std::string& word) {
    return word.size() >= 2 && std::isalpha(static_cast<unsigned char>(word[0])) && word[1] == ':';
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// "prog." names the file "prog" under DOS: an empty extension is no part of the name.
std::string withoutEmptyExtension(std::string name) {
    while (name.size() > 1 && name.back() == '.' && name[name.size() - 2] != '.' &&
           name[name.size() - 2] != '/' && name[name.size() - 2] != '\\')
        name.pop_back();
    return name;
}

struct Program {
    std::string path;
    UINT error = 0;
};

Program withDirectory(const std::string& word) {
    for (const std::string& name : {word, withoutEmptyExtension(word)}) {
        const std::string host = hostPath(name.c_str());
        if (!host.empty() && exists(host)) return {host, 0};
    }
    const std::string host = hostPath(word.c_str());
    const std::size_t slash = host.rfind('/');
    const std::string parent =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
    return {host, exists(parent) ? fileNotFound : directoryNotFound};
}

// Like a shell's search, but only in PATH: a program in the current directory is not taken
// unless PATH names it, so a document folder cannot plant a program under a common name.
Program inPath(const std::string& word) {
    const char* env = std::getenv("PATH");
    const std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::string notExecutable;
    for (const std::string& name : {word, withoutEmptyExtension(word)}) {
        std::size_t pos = 0;
        while (pos <= path.size()) {
            std::size_t end = path.find(':', pos);
            if (end == std::string::npos) end = path.size();
            const std::string dir = end == pos ? "." : path.substr(pos, end - pos);
            const std::string candidate = dir + "/" + name;
            struct stat st;
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                if (::access(candidate.c_str(), X_OK) == 0) return {candidate, 0};
                if (notExecutable.empty()) notExecutable = candidate;
            }
            pos = end + 1;
        }
    }
    // A file that is there but may not run: exec tells why, as it would for a named one.
    if (!notExecutable.empty()) return {notExecutable, 0};
    return {"", fileNotFound};
}

struct Report {
    char kind; // 'P' the program's process id, 'E' an errno
    int value;
};

void report(int fd, char kind, int value) {
    const Report r{kind, value};
    ssize_t n;
    do {
        n = ::write(fd, &r, sizeof r);
    } while (n < 0 && errno == EINTR);
}

// Only calls that are safe between fork and exec: the caller may have threads.
[[noreturn]] void runProgram(int reportFd, int nullFd, const char* path, char* const* argv) {
    ::setsid();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction deflt = {};
    deflt.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2})
        ::sigaction(sig, &deflt, nullptr);
    if (nullFd != STDIN_FILENO) ::dup2(nullFd, STDIN_FILENO);
#ifdef CLOSE_RANGE_CLOEXEC
    // Descriptors of the caller that were not marked close-on-exec stay with the caller.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
    ::execv(path, argv);
    report(reportFd, 'E', errno);
    ::_exit(127);
}

// Double fork: the middle process is reaped at once, the program is adopted by init (or the
// session's reaper), so no zombie stays behind and the caller's own children are not touched.
UINT startDetached(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return detail::execErrorCode(errno);
    const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nullFd < 0) {
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return detail::execErrorCode(error);
    }
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::close(pipeFds[0]);
        const pid_t child = ::fork();
        if (child == 0) runProgram(pipeFds[1], nullFd, path.c_str(), argv.data());
        if (child < 0)
            report(pipeFds[1], 'E', errno);
        else
            report(pipeFds[1], 'P', child);
        ::_exit(0);
    }
    const int forkError = errno;
    ::close(pipeFds[1]);
    ::close(nullFd);
    if (middle < 0) {
        ::close(pipeFds[0]);
        return detail::execErrorCode(forkError);
    }
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }

    // The pipe ends when the program has been exec'd (close-on-exec) or has given up.
    int pid = 0;
    int error = 0;
    Report r;
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], &r, sizeof r);
        if (n < 0 && errno == EINTR) continue;
        if (n != static_cast<ssize_t>(sizeof r)) break;
        if (r.kind == 'P') pid = r.value;
        if (r.kind == 'E') error = r.value;
    }
    ::close(pipeFds[0]);
    if (error || pid <= 0) return detail::execErrorCode(error ? error : ECHILD);
    return static_cast<UINT>(33 + pid % (0x10000 - 33));
}

} // namespace

UINT WinExec(LPCSTR cmdLine, UINT show) {
    (void)show;
    const std::string text = cmdLine ? cmdLine : "";
    if (detail::TestSeam* seam = detail::testSeam(); seam && seam->execHook)
        return seam->execHook(text);
    const std::vector<std::string> words = splitAtBlanks(text.c_str());
    if (words.empty()) return fileNotFound;

    const std::string& name = words[0];
    const bool named = name.find_first_of("/\\") != std::string::npos || startsWithDrive(name);
    const Program program = named ? withDirectory(name) : inPath(name);
    if (program.error) return program.error;

    std::vector<std::string> args{named ? program.path : name};
    for (std::size_t i = 1; i < words.size(); ++i)
        args.push_back(startsWithDrive(words[i]) ? hostPath(words[i].c_str()) : words[i]);
    return startDetached(program.path, args);
}

} // namespace win
