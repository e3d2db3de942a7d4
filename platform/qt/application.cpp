// The Qt application behind every program, made on first need, and the event-loop hooks.
#include "core/backend.h"
#include "qt/widgets.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QScreen>
#include <QThread>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace win::detail::backend {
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

} // namespace

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static std::string name = programName();
    static char* argv[] = {name.data(), nullptr};
    // Without a display there is nothing to show on; run offscreen rather than abort.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false); // programs end through their own message loop
    registerBuiltInControls();
}

void waitForEvents() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents); }

void processPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void wakeUp() {
    if (auto* d = QAbstractEventDispatcher::instance(QThread::currentThread())) d->wakeUp();
}

int screenWidth() {
    ensureApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int screenHeight() {
    ensureApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

POINT cursorPos() {
    const QPoint p = QCursor::pos();
    return POINT{p.x(), p.y()};
}

} // namespace win::detail::backend

namespace win {

LONG GetDialogBaseUnits() { return static_cast<LONG>(MAKELONG(8, 16)); }

} // namespace win
