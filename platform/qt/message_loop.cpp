// Timers: WM_TIMER is posted when a timer is due and none of its messages is still waiting.
#include "qt/qt_backend.h"

#include <QTimer>

#include <map>
#include <memory>
#include <utility>

namespace win::detail {
namespace {

// One QTimer for each pair of window and id, so two windows can use the same id independently.
std::map<std::pair<HWND, UINT>, std::unique_ptr<QTimer>>& timers() {
    static std::map<std::pair<HWND, UINT>, std::unique_ptr<QTimer>> all;
    return all;
}

} // namespace

UINT QtBackend::SetTimer(HWND hwnd, UINT id, UINT elapse) {
    if (!IsWindow(hwnd)) return 0;
    ensureApplication();
    auto& slot = timers()[{hwnd, id}];
    if (!slot) slot = std::make_unique<QTimer>();
    // Setting an existing timer again reuses its QTimer. Without dropping the old connection, each
    // timeout would run the handler twice.
    slot->disconnect();
    // An elapse of 0 becomes 1 ms.
    slot->setInterval(std::max<int>(1, elapse));
    QObject::connect(slot.get(), &QTimer::timeout, [hwnd, id] {
        if (!IsWindow(hwnd)) {
            win::KillTimer(hwnd, id);
            return;
        }
        MSG pending;
        if (!PeekMessage(&pending, hwnd, WM_TIMER, WM_TIMER, PM_NOREMOVE) || pending.wParam != id)
            PostMessage(hwnd, WM_TIMER, id, 0);
    });
    slot->start();
    return id ? id : 1;
}

BOOL QtBackend::KillTimer(HWND hwnd, UINT id) {
    auto it = timers().find({hwnd, id});
    if (it == timers().end()) return FALSE;
    it->second->stop();
    // The timer may be killed from its own timeout handler, so its deletion waits for the event
    // loop. Releasing it first leaves erase nothing to destroy.
    it->second.release()->deleteLater();
    timers().erase(it);
    return TRUE;
}

} // namespace win::detail
