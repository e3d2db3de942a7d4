// exec: programs, documents through their associations, and shell links, with German reports.
#include "kxdialog/launcher.h"

#include "dir_steps.h"
#include "launcher_texts.h"
#include "library.h"
#include "resources/launcher_strings.h"
#include "shell_link.h"

#include <win/bwcc.h>
#include <win/files.h>
#include <win/kernel.h>
#include <win/user.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kxdialog {
namespace {

constexpr int associationMax = 127; // with its terminating zero
constexpr std::size_t composedMax = 191;
constexpr int errorTextMax = 180;
constexpr const char* programExtensions[] = {"exe", "pif", "com", "bat", ""};

// Up to three characters after the first "." of the name's last component, lower-cased; the
// name ends at the first blank, so a "." among the arguments does not count, and a "." in a
// folder's name (c:\alt.dir\prog, ~/.local/bin/prog) is no extension of the program's.
// None when the last component has no ".".
std::optional<std::string> extensionOf(const std::string& text) {
    const std::string name = text.substr(0, text.find(' '));
    const std::size_t separator = name.find_last_of("\\/:");
    const std::size_t dot = name.find('.', separator == std::string::npos ? 0 : separator + 1);
    if (dot == std::string::npos) return std::nullopt;
    std::vector<char> buffer(name.begin() + static_cast<long>(dot) + 1,
                             name.begin() + static_cast<long>(std::min(name.size(), dot + 4)));
    buffer.push_back('\0');
    win::AnsiLower(buffer.data());
    return std::string(buffer.data());
}

bool isProgramExtension(const std::string& ext) {
    for (const char* p : programExtensions)
        if (ext == p) return true;
    return false;
}

int report(const char* text, const char* caption, win::UINT style) {
    return win::BWCCMessageBox(win::GetFocus(), text, caption, style);
}

// The target of the link file named by text; false when the file cannot be opened or holds no
// target where the link layout puts it. Only a regular file is read, opened without waiting: a
// FIFO would hold exec until someone writes into it, a device might never end.
bool followLink(const std::string& text, std::string& target) {
    const std::string path = win::hostPath(text.c_str());
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    std::vector<unsigned char> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.resize(linkBytesReachable);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return !bytes.empty() && readLinkTarget(bytes.data(), bytes.size(), target);
}

// "Fehler 2: " or "Fehler 12:", a line break, and the code's text if it has one.
void reportStartError(win::UINT code) {
    char message[11 + errorTextMax + 1] = {};
    std::snprintf(message, sizeof message, "Fehler %u:    ", static_cast<unsigned>(code));
    message[10] = '\n';
    win::LoadString(libInstance(), execErrorTextBase + code, message + 11, errorTextMax);
    report(message, startErrorCaption, win::MB_OK | win::MB_ICONEXCLAMATION);
}

} // namespace
} // namespace kxdialog

extern "C" std::int16_t exec(const char* command, std::int16_t show) {
    using namespace kxdialog;
    std::string text = command ? command : "";
    std::optional<std::string> ext = extensionOf(text);
    if (ext) {
        if (*ext == "lnk") {
            std::string target;
            if (!followLink(text, target)) {
                report(linkErrorText, linkErrorCaption, win::MB_OK);
                return 0;
            }
            text = target;
            ext = extensionOf(text).value_or("");
        }
        if (!isProgramExtension(*ext)) {
            char association[associationMax] = {};
            win::GetProfileString("extensions", ext->c_str(), "", association, associationMax);
            if (association[0] == '\0') {
                report(notExecutableText, runCaption, win::MB_OK | win::MB_ICONEXCLAMATION);
                return 0;
            }
            const char* caret = std::strchr(association, '^');
            std::string composed = caret ? std::string(association, caret - association) + text
                                         : std::string(association) + " " + text;
            // Cut, the command would name another document than the user's: refused instead.
            if (composed.size() > composedMax) {
                report(tooLongText, runCaption, win::MB_OK | win::MB_ICONEXCLAMATION);
                return 0;
            }
            text = composed;
        }
    }
    driveCheck();
    const win::UINT result = win::WinExec(text.c_str(), static_cast<win::UINT>(show));
    if (result > 32) return 1;
    reportStartError(result);
    return 0;
}
