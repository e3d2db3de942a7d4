// Program starts a test answers itself, so error codes the host never gives can be shown.
#include "core/test_seam.h"
#include "win/testing.h"

#include <deque>

namespace win::testing {
namespace {

struct ExecState {
    std::deque<UINT> answers;
    std::vector<std::string> commands;
};

ExecState* active = nullptr;

} // namespace

ExecScript::ExecScript() {
    delete active;
    active = new ExecState;
    orvial_platform_test_seam.execHook = [](const std::string& cmdLine) -> UINT {
        active->commands.push_back(cmdLine);
        if (active->answers.empty()) return 33;
        const UINT result = active->answers.front();
        active->answers.pop_front();
        return result;
    };
}

ExecScript::~ExecScript() {
    orvial_platform_test_seam.execHook = nullptr;
    delete active;
    active = nullptr;
}

void ExecScript::answer(UINT result) {
    active->answers.push_back(result);
}

const std::vector<std::string>& ExecScript::commands() const {
    return active->commands;
}

} // namespace win::testing
