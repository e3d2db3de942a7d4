// Scripted modal dialogs: each modal loop with nothing left to do takes the next step, so a test
// drives its dialogs in order and never waits on one.
#include "core/dialog_manager.h"
#include "core/test_seam.h"
#include "win/testing.h"
#include "win/user.h"

#include <deque>

namespace win::testing {
namespace {

struct ScriptState {
    std::deque<std::function<void(HWND)>> steps;
    int unexpected = 0;
};

ScriptState* active = nullptr;

void onIdle(HWND dialog) {
    if (!active || active->steps.empty()) {
        if (active) ++active->unexpected;
        EndDialog(dialog, IDCANCEL);
        return;
    }
    const std::function<void(HWND)> step = std::move(active->steps.front());
    active->steps.pop_front();
    step(dialog);
}

} // namespace

DialogScript::DialogScript() {
    delete active;
    active = new ScriptState;
    orvial_platform_test_seam.modalIdleHook = onIdle;
}

DialogScript::~DialogScript() {
    orvial_platform_test_seam.modalIdleHook = nullptr;
    delete active;
    active = nullptr;
}

void DialogScript::then(std::function<void(HWND dialog)> step) {
    active->steps.push_back(std::move(step));
}

int DialogScript::unexpected() const {
    return active->unexpected;
}

int DialogScript::pending() const {
    return static_cast<int>(active->steps.size());
}

HWND modalDialog() {
    return detail::innermostModalDialog();
}

} // namespace win::testing
