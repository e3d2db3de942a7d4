// Scripted message boxes: answered from a queue and recorded instead of shown.
#include "core/backend.h"
#include "core/test_seam.h"
#include "win/testing.h"
#include "win/user.h"

#include <deque>

namespace win::testing {
namespace {

struct ScriptState {
    std::deque<int> answers;
    std::vector<ShownBox> shown;
};

ScriptState* active = nullptr;

int answerBox(const detail::BoxRequest& request) {
    ShownBox box{request.owner, request.text, request.caption, request.style, 0, true};
    if (active->answers.empty()) {
        box.expected = false;
        box.answer = (request.style & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    } else {
        box.answer = active->answers.front();
        active->answers.pop_front();
    }
    active->shown.push_back(box);
    return box.answer;
}

} // namespace

BoxScript::BoxScript() {
    delete active;
    active = new ScriptState;
    orvial_platform_test_seam.boxHook = answerBox;
}

BoxScript::~BoxScript() {
    orvial_platform_test_seam.boxHook = nullptr;
    delete active;
    active = nullptr;
}

void BoxScript::answer(int reply) {
    active->answers.push_back(reply);
}

const std::vector<ShownBox>& BoxScript::shown() const {
    return active->shown;
}

std::vector<ShownBox> BoxScript::unexpected() const {
    std::vector<ShownBox> out;
    for (const ShownBox& b : active->shown)
        if (!b.expected) out.push_back(b);
    return out;
}

int BoxScript::pending() const {
    return static_cast<int>(active->answers.size());
}

void BoxScript::clear() {
    active->answers.clear();
    active->shown.clear();
}

} // namespace win::testing
