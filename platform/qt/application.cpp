// The Qt application behind every program, made on first need, and the event-loop hooks.
#include "qt/font_warmup.h"
#include "qt/qt_backend.h"
#include "qt/widgets.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace win::detail {
namespace {

std::string programName() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "orvial";
    path[n] = '\0';
    std::string s(path);
    const auto slash = s.rfind('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

[[noreturn]] void noDisplay() {
    std::fprintf(stderr,
                 "%s: Es ist keine grafische Anzeige erreichbar (weder X11 über DISPLAY noch "
                 "Wayland über WAYLAND_DISPLAY).\n",
                 programName().c_str());
    std::fflush(stderr);
    // Nothing of the toolkit is usable, so nothing of it is torn down either.
    ::_exit(1);
}

QtMessageHandler previousHandler = nullptr;
bool displayMissing = false; // offscreen only because no display answered

// While the application is made: the platform plugin's complaints about an unreachable display
// become the one German line, and a failure to start ends the program with it.
void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) noDisplay();
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

int termPipe[2] = {-1, -1};

void noteTerm(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(termPipe[1], &byte, 1);
}

void askWindowsToClose() {
    char bytes[16];
    while (::read(termPipe[0], bytes, sizeof bytes) > 0) {
    }
    bool asked = false;
    for (HWND hwnd : topLevelWindows()) {
        const Window* w = findWindow(hwnd);
        if (w && w->parent == 0 && w->visible) asked = PostMessage(hwnd, WM_CLOSE, 0, 0) || asked;
    }
    if (!asked) ::raise(SIGTERM); // no window to ask: end as without the handler
}

// SIGTERM is the task list's "End Task": unowned windows get WM_CLOSE; a second SIGTERM kills.
void closeWindowsOnTerm() {
    struct sigaction current {};
    if (::sigaction(SIGTERM, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    if (::pipe2(termPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(termPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, askWindowsToClose);
    struct sigaction action {};
    action.sa_handler = noteTerm;
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace

void QtBackend::ensureApplication() {
    static bool controlsReady = false;
    if (QCoreApplication::instance()) {
        // A program of someone else's brought its own application; the controls still need
        // their classes before a dialog can be made.
        if (!controlsReady && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            controlsReady = true;
            registerControls();
        }
        return;
    }
    controlsReady = true;
    // The first window's texts need the font configuration; it is read while Qt starts.
    startReadingFonts();
    static int argc = 1;
    static std::string name = programName();
    static char* argv[] = {name.data(), nullptr};
    // Unless the caller chose Qt's platform (offscreen, say), the desktop's is tried and then
    // offscreen, so a program that never shows a window works without a display; one that shows
    // a window is stopped at that moment (requireDisplay).
    const bool chosen = std::getenv("QT_QPA_PLATFORM") != nullptr;
    if (!chosen)
        ::setenv("QT_QPA_PLATFORM",
                 std::getenv("WAYLAND_DISPLAY") ? "wayland;xcb;offscreen" : "xcb;offscreen", 1);
    // Started from cron, ssh or a service there is often no runtime folder; Qt would make the
    // same one but warn on the console about it.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string runtime = "/tmp/runtime-" + std::to_string(::getuid());
        ::mkdir(runtime.c_str(), 0700);
        struct stat st;
        if (::stat(runtime.c_str(), &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
    }
    // A chosen platform that cannot start makes Qt give up with a fatal message.
    previousHandler = qInstallMessageHandler(startupMessage);
    auto* app = new QApplication(argc, argv);
    qInstallMessageHandler(previousHandler);
    if (!chosen) {
        ::unsetenv("QT_QPA_PLATFORM"); // the programs WinExec starts choose for themselves
        displayMissing = QGuiApplication::platformName() == QLatin1String("offscreen");
    }
    app->setQuitOnLastWindowClosed(false); // programs end through their own message loop
    registerControls();
    closeWindowsOnTerm();
}

void QtBackend::requireDisplay() {
    if (displayMissing) noDisplay();
}

void QtBackend::waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

void QtBackend::processPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Timers and posted events may run too, as in any loop; the programs start none of those before
// their first device look-up. Input that arrives meanwhile waits in the toolkit's queue of its own
// and does not wake this wait again.
bool QtBackend::paintWhileWaiting() {
    if (!qApp || QThread::currentThread() != qApp->thread()) return false;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
    return true;
}

// The dispatcher remembers a wake-up that comes before its wait, so none is lost.
void QtBackend::stopPaintingWhileWaiting() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (auto* d = QAbstractEventDispatcher::instance(app->thread())) d->wakeUp();
}

void QtBackend::wakeUp() {
    if (auto* d = QAbstractEventDispatcher::instance(QThread::currentThread())) d->wakeUp();
}

int QtBackend::screenWidth() {
    ensureApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int QtBackend::screenHeight() {
    ensureApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

POINT QtBackend::cursorPos() {
    const QPoint p = QCursor::pos();
    return POINT{p.x(), p.y()};
}

void QtBackend::registerControls() {
    registerBuiltInControls();
    watchFocus();
    watchMenuKey();
}

namespace {

// Loading the library installs the back-end and does nothing else: the application object and
// everything shown are made on first use.
QtBackend qtBackend;
[[maybe_unused]] const bool installed = (installBackend(&qtBackend), true);

} // namespace

} // namespace win::detail
