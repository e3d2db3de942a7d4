// Pop-up menus answered from a script, and what they offered recorded.
#include "core/menus.h"
#include "core/test_seam.h"

#include "win/testing.h"
#include "win/user.h"

#include <deque>

namespace win::testing {
namespace {

struct MenuScriptState {
    std::deque<UINT> choices;
    std::vector<std::vector<ShownMenuItem>> shown;
};
MenuScriptState* active = nullptr;

std::vector<ShownMenuItem> itemsOf(HMENU menu, int depth) {
    std::vector<ShownMenuItem> out;
    for (const detail::MenuEntry& e : detail::menuEntries(menu)) {
        ShownMenuItem item;
        item.text = e.text;
        if (e.flags & MF_SEPARATOR) {
            item.flags = MF_SEPARATOR;
        } else if (e.flags & MF_POPUP) {
            item.flags = MF_POPUP;
            if (depth < 8) item.submenu = itemsOf(e.idOrPopup, depth + 1);
        } else {
            item.flags = e.flags;
            item.command = e.idOrPopup;
        }
        out.push_back(std::move(item));
    }
    return out;
}

} // namespace

MenuScript::MenuScript() {
    active = new MenuScriptState;
    orvial_platform_test_seam.menuHook = [](HMENU menu) -> int {
        active->shown.push_back(itemsOf(menu, 0));
        if (active->choices.empty()) return 0;
        const UINT chosen = active->choices.front();
        active->choices.pop_front();
        return static_cast<int>(chosen);
    };
}

MenuScript::~MenuScript() {
    orvial_platform_test_seam.menuHook = nullptr;
    delete active;
    active = nullptr;
}

void MenuScript::choose(UINT command) {
    active->choices.push_back(command);
}

const std::vector<std::vector<ShownMenuItem>>& MenuScript::shown() const {
    return active->shown;
}

int MenuScript::pending() const {
    return static_cast<int>(active->choices.size());
}

} // namespace win::testing
